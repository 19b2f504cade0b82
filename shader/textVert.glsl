#version 330 core
layout (location = 0) in vec4 vertex; // screen x, y, then u, v

out vec2 TexCoords;

uniform mat4 projection;

void main()
{
    // On the near plane: the text lies over the whole scene.
    gl_Position = projection * vec4(vertex.xy, 0.0, 1.0);
    gl_Position.z = -gl_Position.w;
    // Clip distance 0 stays switched on for the water passes; the text is never clipped.
    gl_ClipDistance[0] = 1.0;
    TexCoords = vertex.zw;
}
