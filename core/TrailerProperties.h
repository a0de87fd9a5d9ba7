#pragma once
#include <vector>

#include "platform/engine/Component.h"

class Template;

// A trailer of the catalogue vocabulary; no part of this game reads it yet.
class TrailerProperties : public Behaviour {
public:
    int ID = 0;
    std::vector<const Template*> Prefab;

    int DataIdx() const { return _dataIdx; }
    void SetDataIdx(int index) { _dataIdx = index; }

private:
    int _dataIdx = 0;
};
