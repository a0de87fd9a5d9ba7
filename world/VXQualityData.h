#pragma once

class Template;

// A prop with a low-detail template: the two prop templates (each carries a VXAsset).
struct VXQualityData {
    const Template* Normal = nullptr;
    const Template* Low = nullptr;
};
