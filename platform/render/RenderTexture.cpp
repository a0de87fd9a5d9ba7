/*
 * Lends render textures from a pool of released ones, matched exactly by size, depth and format. A
 * texture leaves the pool while it is lent, so two borrowers don't get the same one.
 */
#include "platform/render/RenderTexture.h"

#include "platform/render/RenderSystem.h"

#include <algorithm>

namespace {
std::vector<std::shared_ptr<RenderTexture>>& Pool() {
    static std::vector<std::shared_ptr<RenderTexture>> pool;
    return pool;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : _image(std::max(1, width), std::max(1, height), Color32(0, 0, 0, 0)), _depth(depth), _format(format) {
    // The pool and the active texture are dropped on engine reset.
    RenderSystem::EnsureRegistered();
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format) {
    auto& pool = Pool();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        const auto& t = *it;
        // The constructor raises sides below 1, so the request is raised too; otherwise a 0 x 0
        // request would never match its own 1 x 1 texture.
        if (t->width() == std::max(1, width) && t->height() == std::max(1, height) && t->_depth == depth &&
            t->_format == format) {
            // This copy must come before erase, which destroys the pool's pointer and the
            // reference t with it.
            auto found = *it;
            pool.erase(it);
            return found;
        }
    }
    return Create(width, height, depth, format);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    auto& pool = Pool();
    // A texture released twice must not be listed twice, or it would be lent to two users.
    if (std::find(pool.begin(), pool.end(), texture) == pool.end()) pool.push_back(texture);
    // A few spares are enough; the oldest go first.
    if (pool.size() > 16) pool.erase(pool.begin());
}

void RenderTexture::ResetAll() {
    Pool().clear();
    active.reset();
}

std::size_t RenderTexture::PooledCount() { return Pool().size(); }
