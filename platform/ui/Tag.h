#pragma once
#include <any>
#include <string>

#include "platform/engine/Component.h"

// Values a program reads back from a widget it finds clicked or centred: a gear button's gear,
// an option toggle's setting value, a carousel entry's catalogue record, a list row's text.
// It has no behaviour of its own; code reads and writes the fields directly.
class Tag : public Component {
public:
    std::string StringValue;
    int IntValue = 0;
    // Any record the entry stands for; read back with std::any_cast to the type put in.
    std::any ObjectValue;
};
