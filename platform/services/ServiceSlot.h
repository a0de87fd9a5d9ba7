#pragma once
#include <memory>
#include <utility>

// The one implementation of an outside service (games services, saved games, video and offer ads,
// the platform bridge) that the game talks to in this process: the installed one, else the local
// emulation `Default`, made on first use. Installing none goes back to that emulation.
template <class Service>
class ServiceSlot {
public:
    template <class Default>
    static std::shared_ptr<Service> Current() {
        std::shared_ptr<Service>& slot = Slot();
        if (!slot) slot = std::make_shared<Default>();
        return slot;
    }
    static void Install(std::shared_ptr<Service> service) { Slot() = std::move(service); }

private:
    static std::shared_ptr<Service>& Slot() {
        static std::shared_ptr<Service> slot;
        return slot;
    }
};
