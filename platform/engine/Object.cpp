#include "platform/engine/Object.h"

namespace {
std::int64_t g_nextInstanceId = 1;
}

Object::Object() : _life(std::make_shared<ObjectLife>()), _lifeView(_life), _instanceId(g_nextInstanceId++) {}

Object::~Object() { _life->alive = false; }
