#pragma once

struct Options;
class VehicleProperties;

// The catalogue truck a check drives (--truck ID): the catalogue of the content folder's
// gamedata is loaded and asked for the record.
class CatalogueTruck {
public:
    // Truck `id`'s record, or none after "<who>: no truck ID in the catalogue of DIR" on stderr.
    // withTemplate: a record without a template that can be made counts as none.
    static VehicleProperties* Find(const Options& options, int id, const char* who, bool withTemplate);
};
