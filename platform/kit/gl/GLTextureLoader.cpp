/*
 * Uploads an image as a GL texture in two steps: the pixels are reordered from BGRA to RGBA on the
 * calling thread, then handed to GL on the render thread. Because perform() waits, the task can
 * use the local buffer and result by reference.
 */
#include "kit/gl/GLTextureLoader.h"

#include <opencv2/core.hpp>

#include "kit/gl/GLES.h"
#include "kit/gl/GLRenderThread.h"
#include "kit/graphics/ImageCV.h"

namespace kit {

std::optional<GLTextureInfo> GLTextureLoader::textureWithImage(const Image& image) {
  if (image.isEmpty()) return std::nullopt;
  const cv::Mat& bgra = matOf(image);
  // Straight alpha, rows top-down: the first row uploaded lies at t = 0.
  cv::Mat rgba(bgra.rows, bgra.cols, CV_8UC4);
  for (int y = 0; y < bgra.rows; ++y) {
    const uint8_t* src = bgra.ptr<uint8_t>(y);
    uint8_t* dst = rgba.ptr<uint8_t>(y);
    for (int x = 0; x < bgra.cols; ++x, src += 4, dst += 4) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = src[3];
    }
  }
  std::optional<GLTextureInfo> result;
  GLRenderThread::shared().perform([&] {
    // Clears errors left by earlier calls, so that the check after the upload speaks only for this
    // texture.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint previous = 0;
    // The caller's binding is put back below, on success and on failure alike.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows of four-byte pixels are always a multiple of 4, so GL expects no padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.cols, rgba.rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data);
    bool failed = glGetError() != GL_NO_ERROR;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (failed) {
      glDeleteTextures(1, &name);
      return;
    }
    result = GLTextureInfo{name, rgba.cols, rgba.rows};
  });
  return result;
}

}  // namespace kit
