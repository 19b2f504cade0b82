#include "render/GlState.hpp"

#include "tests/support/GlContext.hpp"

#include <gtest/gtest.h>

// Two-sided draws switch culling off and put back exactly the culling they found, whichever
// faces a pass culls and whether culling was on at all.
TEST(GlState, CullingIsSuspendedAndPutBackAsFound) {
    GlContext context;
    struct Case {
        bool on;
        GLenum face;
    };
    for (const Case& c : {Case{true, GL_BACK}, Case{true, GL_FRONT}, Case{false, GL_FRONT}}) {
        c.on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        glCullFace(c.face);
        {
            const CullingSuspended twoSided;
            EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
            glCullFace(c.face == GL_BACK ? GL_FRONT : GL_BACK); // whatever the draw does
        }
        GLint face = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &face);
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE), c.on ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(face, static_cast<GLint>(c.face));
    }
}

TEST(GlState, DepthWritesAreSuspendedAndPutBackAsFound) {
    GlContext context;
    for (GLboolean writes : {GL_TRUE, GL_FALSE}) {
        glDepthMask(writes);
        GLboolean inside = GL_TRUE, after = !writes;
        {
            const DepthWritesSuspended overlay;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &inside);
        }
        glGetBooleanv(GL_DEPTH_WRITEMASK, &after);
        EXPECT_EQ(inside, GL_FALSE);
        EXPECT_EQ(after, writes);
    }
}
