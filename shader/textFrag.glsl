#version 330 core
in vec2 TexCoords;
out vec4 color;

uniform sampler2D text;
uniform vec3 textColor;
// 0 draws at full strength (the value the program starts with), 1 draws nothing: messages
// fade out through it.
uniform float textFade;

// The glyphs are rasterised at 48 pixels and mostly drawn much smaller, without mip-maps. The
// coverage is averaged over the texels that fall into this pixel, so that thin strokes of small
// text neither vanish nor flicker.
void main()
{
    vec2 footprint = fwidth(TexCoords);
    vec2 texelsPerPixel = footprint * vec2(textureSize(text, 0));
    int samples = clamp(int(ceil(max(texelsPerPixel.x, texelsPerPixel.y))), 1, 6);
    float coverage = 0.0;
    for (int i = 0; i < samples; ++i) {
        for (int j = 0; j < samples; ++j) {
            vec2 offset = (vec2(i, j) + 0.5) / float(samples) - 0.5;
            coverage += textureLod(text, TexCoords + offset * footprint, 0.0).r;
        }
    }
    coverage /= float(samples * samples);
    // The coverage is the alpha: the letters take their shape from blending, and with blending
    // off every glyph shows as its whole quad.
    color = vec4(textColor, coverage * (1.0 - textFade));
}
