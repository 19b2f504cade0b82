#version 330 core
in vec2 TexCoords;

// The caster's own diffuse texture: leaves cast the shadow of their cut-out shape. Drawn
// without one, the unit holds no texture and reads as opaque.
uniform sampler2D texture_diffuse1;

void main()
{
    if (texture(texture_diffuse1, TexCoords).a < 0.5)
        discard;
}
