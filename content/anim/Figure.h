#pragma once
#include <memory>
#include <vector>

#include "platform/render/Material.h"

class SceneObject;
class Animator;
class AnimatorController;

// A person built on the shared skeleton: the bones as transforms below `root`, a skinned
// body ("Body": sub-mesh 0 the skin, head and hands; sub-mesh 1 the clothes) posed by them,
// and an animator playing `controller`. The pedestrians' templates and the walk check use it.
Animator* BuildFigure(SceneObject& root, std::shared_ptr<AnimatorController> controller,
                      std::vector<std::shared_ptr<Material>> materials);
