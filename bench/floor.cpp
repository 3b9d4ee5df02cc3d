// The floor for the frame-rate measurement: the least an 800x600 window on this
// OpenGL can do per frame (clear, one screen-filling textured quad, swap), set up
// as the simulator sets up its window. The simulator is measured against it.
//
// Usage: floor SECONDS. Prints "fps N" once a second, N the frames drawn in that
// second, and puts the same number in the window title; quits after SECONDS.
// The OpenGL renderer's name goes to standard error.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

static const int WINDOW_WIDTH = 800;  // pixels, the simulator's client area
static const int WINDOW_HEIGHT = 600; // pixels
static const int TEXTURE_SIZE = 1024; // pixels a side, the size of the terrain picture
static const Uint32 REPORT_INTERVAL = 1000; // ms between frame-rate reports

// A checker pattern: the texels must differ so that sampling is real work.
static std::vector<unsigned char> MakePicture()
{
    std::vector<unsigned char> rgb(TEXTURE_SIZE * TEXTURE_SIZE * 3);
    for (int y = 0; y < TEXTURE_SIZE; y++)
        for (int x = 0; x < TEXTURE_SIZE; x++) {
            unsigned char* texel = &rgb[(y * TEXTURE_SIZE + x) * 3];
            bool light = ((x / 32) + (y / 32)) % 2 == 0;
            texel[0] = light ? 200 : 40;
            texel[1] = (unsigned char)(x / 4);
            texel[2] = (unsigned char)(y / 4);
        }
    return rgb;
}

// Uploads every mipmap level, each halved from the one before by a 2x2 box,
// so that no GLU is needed; the filter is the simulator's.
static void LoadFloorTexture()
{
    std::vector<unsigned char> level = MakePicture();
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int size = TEXTURE_SIZE, mip = 0; size >= 1; size /= 2, mip++) {
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, level.data());
        int half = size / 2;
        if (half == 0)
            break;
        std::vector<unsigned char> next(half * half * 3);
        for (int y = 0; y < half; y++)
            for (int x = 0; x < half; x++)
                for (int c = 0; c < 3; c++) {
                    int sum = level[((2 * y) * size + 2 * x) * 3 + c] + level[((2 * y) * size + 2 * x + 1) * 3 + c] +
                              level[((2 * y + 1) * size + 2 * x) * 3 + c] +
                              level[((2 * y + 1) * size + 2 * x + 1) * 3 + c];
                    next[(y * half + x) * 3 + c] = (unsigned char)(sum / 4);
                }
        level.swap(next);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
}

// The quad covers the whole viewport under identity matrices (clip space).
static void DrawFloorFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}

static bool QuitAsked()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
            return true;
    return false;
}

int main(int argc, char** argv)
{
    if (argc != 2 || atoi(argv[1]) <= 0) {
        fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
        return 2;
    }
    Uint32 runTime = (Uint32)atoi(argv[1]) * 1000; // ms
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        fprintf(stderr, "window or context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    // The renderer goes with the figures: they mean little without it.
    fprintf(stderr, "renderer: %s\n", (const char*)glGetString(GL_RENDERER));
    int drawableWidth, drawableHeight;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glEnable(GL_DEPTH_TEST);
    LoadFloorTexture();

    Uint32 start = SDL_GetTicks(), lastReport = start;
    int framesThisSecond = 0;
    while (SDL_GetTicks() - start < runTime && !QuitAsked()) {
        DrawFloorFrame();
        SDL_GL_SwapWindow(window);
        framesThisSecond++;
        Uint32 now = SDL_GetTicks();
        if (now - lastReport >= REPORT_INTERVAL) {
            char title[32];
            snprintf(title, sizeof title, "fps %d", framesThisSecond);
            printf("%s\n", title);
            fflush(stdout);
            SDL_SetWindowTitle(window, title);
            lastReport = now;
            framesThisSecond = 0;
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
