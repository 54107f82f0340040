#pragma once

/*  The OpenGL of the room views: JUCE's GL functions (the fixed-function
    pipeline of the compatibility profile), then GLU. JUCE's header must come
    first: it declares the GL functions itself and refuses a gl.h seen
    before it, and it marks gl.h as seen, so GLU takes JUCE's types.
*/

#include <juce_opengl/juce_opengl.h>

#include <GL/glu.h>
