// The glyphs of the CJK font baked into one texture that both the widgets and the 3D texts draw
// from. It starts with Latin and the common Chinese characters and grows whenever a text shows a
// character it lacks, so no shown text ever misses a glyph.
#pragma once

#include <epoxy/gl.h>
#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine::window {

class GlyphAtlas {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // Glyphs are baked this tall and scaled (with mipmaps) to the size each text asks for.
    static constexpr float kBakedSize = 48;

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Notes the characters of a text about to be drawn.
    void require(std::string_view utf8);
    // Rebakes and uploads the texture when new characters were noted; call outside an ImGui frame.
    void update();
    ImFontAtlas& atlas() { return atlas_; }
    ImFont* font() const { return font_; }
    GLuint texture() const { return texture_; }

private:
    void bake();
    void upload();

    ImFontAtlas atlas_;
    ImFont* font_ = nullptr;
    std::vector<char> fontData_;
    ImFontGlyphRangesBuilder known_;
    ImFontGlyphRangesBuilder reported_;  // characters the font lacks, logged once
    ImVector<ImWchar> ranges_;
    bool dirty_ = true;
    GLuint texture_ = 0;
};

}  // namespace engine::window
