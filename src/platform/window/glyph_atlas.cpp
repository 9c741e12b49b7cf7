/*
 * Keeps a font atlas and its GL texture in step with the characters that texts need. require marks
 * new characters in known_ and raises dirty_; the next update bakes the whole set anew and uploads
 * it under the same texture name. The font object is replaced by each bake, so a pointer from
 * font() must be fetched again after an update.
 */
#include "platform/window/glyph_atlas.h"

#include <imgui_internal.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace engine::window {

namespace {

// A file that cannot be opened gives an empty vector, which the constructor and bake take as "no
// font".
std::vector<char> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

GlyphAtlas::GlyphAtlas() : fontData_(readFile(kFontPath)) {
    if (fontData_.empty())
        Log::errorf("window", "font {} is missing; Chinese texts will not show", kFontPath);
    known_.AddRanges(atlas_.GetGlyphRangesDefault());
    known_.AddRanges(atlas_.GetGlyphRangesChineseSimplifiedCommon());
    // Mipmapped minification needs room between glyphs, and baked lines would blur with it.
    atlas_.TexGlyphPadding = 4;
    atlas_.Flags |= ImFontAtlasFlags_NoBakedLines;
    glGenTextures(1, &texture_);
    // dirty_ starts out true, so this bakes at once and font_ is set before anyone asks for it.
    update();
}

GlyphAtlas::~GlyphAtlas() {
    glDeleteTextures(1, &texture_);
}

void GlyphAtlas::require(std::string_view utf8) {
    const char* s = utf8.data();
    const char* end = s + utf8.size();
    while (s < end) {
        unsigned int c = 0;
        int used = ImTextCharFromUtf8(&c, s, end);
        if (used <= 0) break;
        s += used;
        // Control characters such as a newline (0x0A) need no glyph, and a code above the maximum
        // would fall outside the bit sets.
        if (c < 0x20 || c > IM_UNICODE_CODEPOINT_MAX) continue;
        // A known character is looked up in the font only while dirty_ is false: before the
        // pending bake, its absence would prove nothing.
        if (!known_.GetBit(c)) {
            known_.SetBit(c);
            dirty_ = true;
        } else if (!dirty_ && !reported_.GetBit(c) &&
                   !font_->FindGlyphNoFallback(static_cast<ImWchar>(c))) {
            // The font itself lacks it, so it shows as '?'; say so once.
            reported_.SetBit(c);
            Log::errorf("window", "the font has no glyph for U+{:04X}", c);
        }
    }
}

void GlyphAtlas::update() {
    if (!dirty_) return;
    dirty_ = false;
    bake();
    upload();
}

void GlyphAtlas::bake() {
    // BuildRanges appends a zero-terminated list, so the old list must go first or its zero would
    // end the ranges early.
    ranges_.clear();
    known_.BuildRanges(&ranges_);
    atlas_.Clear();
    if (fontData_.empty()) {
        font_ = atlas_.AddFontDefault();
    } else {
        ImFontConfig config;
        // The bytes stay with fontData_, because every later bake reads them again and the atlas
        // must not free them.
        config.FontDataOwnedByAtlas = false;
        config.OversampleH = config.OversampleV = 1;
        font_ = atlas_.AddFontFromMemoryTTF(fontData_.data(), static_cast<int>(fontData_.size()),
                                            kBakedSize, &config, ranges_.Data);
    }
    atlas_.Build();
}

void GlyphAtlas::upload() {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas_.GetTexDataAsAlpha8(&pixels, &width, &height);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are packed one byte per pixel; the default alignment of 4 would skew widths that are
    // not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Level 2 is a quarter of the size: a 48 pixel glyph becomes 12 and the padding of 4 becomes
    // 1. Smaller levels would mix neighbouring glyphs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas_.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture_)));
}

}  // namespace engine::window
