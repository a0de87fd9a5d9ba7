/*
 * Keeps the process-wide interop in a ServiceSlot, naming LocalAndroidInterop as the type to use
 * when none is installed.
 */
#include "platform/services/AndroidInterop.h"

#include <utility>

#include "platform/services/LocalAndroidInterop.h"
#include "platform/services/ServiceSlot.h"

std::shared_ptr<AndroidInterop> AndroidInterop::Current() {
    return ServiceSlot<AndroidInterop>::Current<LocalAndroidInterop>();
}

void AndroidInterop::Install(std::shared_ptr<AndroidInterop> interop) {
    ServiceSlot<AndroidInterop>::Install(std::move(interop));
}
