#include "platform/services/AndroidInterop.h"

#include <utility>

#include "platform/services/LocalAndroidInterop.h"

namespace {
std::shared_ptr<AndroidInterop>& Installed() {
    static std::shared_ptr<AndroidInterop> interop;
    return interop;
}
}  // namespace

std::shared_ptr<AndroidInterop> AndroidInterop::Current() {
    auto& interop = Installed();
    if (!interop) interop = std::make_shared<LocalAndroidInterop>();
    return interop;
}

void AndroidInterop::Install(std::shared_ptr<AndroidInterop> interop) { Installed() = std::move(interop); }
