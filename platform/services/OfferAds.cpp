/*
 * Keeps the listener list that Raise walks, with each listener held once and in the order added,
 * and finds the process-wide SDK through ServiceSlot, naming LocalOfferAds as the default.
 */
#include "platform/services/OfferAds.h"

#include <algorithm>
#include <utility>

#include "platform/services/LocalOfferAds.h"
#include "platform/services/ServiceSlot.h"

void OfferAds::AddListener(Listener* listener) {
    if (listener && !IsListening(listener)) _listeners.push_back(listener);
}

void OfferAds::RemoveListener(Listener* listener) {
    // A pointer that is not in the list changes nothing.
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
}

bool OfferAds::IsListening(const Listener* listener) const {
    return std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end();
}

std::shared_ptr<OfferAds> OfferAds::Current() { return ServiceSlot<OfferAds>::Current<LocalOfferAds>(); }

void OfferAds::Install(std::shared_ptr<OfferAds> ads) { ServiceSlot<OfferAds>::Install(std::move(ads)); }
