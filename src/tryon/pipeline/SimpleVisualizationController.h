#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kit/capture/FrameFit.h"
#include "kit/core/Error.h"
#include "kit/core/Geometry.h"
#include "kit/core/Make.h"
#include "kit/gl/GLTextureLoader.h"
#include "kit/graphics/Image.h"
#include "tryon/pipeline/VZNailPicture.h"

class EAGLView;

// Draws the try-on: for each nail the chosen design's image for that finger as a textured
// rectangle centred on the nail point and turned by the nail's angle, into the GL view's
// framebuffer (OpenGL ES 1.1, fixed function). Only the 2D table is ever drawn.
//
// Threads: callers come from the main queue and the camera's frame queue. m_lock is held for a
// whole frame and a whole texture replacement; lists are replaced under it as whole lists, so a
// frame reads lists that belong together. Every GL call runs on the render thread.
class SimpleVisualizationController : public kit::Object {
 public:
  using PointList = std::vector<kit::Point>;
  using AngleList = std::vector<float>;
  using TextureTable = std::vector<int32_t>;

  // Releasing the renderer deletes no texture; only freeBuffer() does.
  ~SimpleVisualizationController() override;

  virtual void initWithGLView(const std::shared_ptr<EAGLView>& glview, const std::vector<std::string>& texture2D);

  // Loading a table (a list of other than five entries leaves its table empty).
  void initTexture2D(const std::vector<std::string>& paths);
  void initTexture3D(const std::vector<std::string>& resourceNames);
  void initTexture2D(const std::vector<std::string>& paths2D, const std::vector<std::string>& resourceNames3D);
  // Replacing a table's five textures (anything but five paths changes nothing).
  void update2DTexture(const std::vector<std::string>& paths);
  void update3DTexture(const std::vector<std::string>& paths);

  void setImageSize(const kit::Size& size);
  // Where the camera's frames show in the GL view's frame (points from its top left corner, as the
  // view shows in its parent), placed as the preview under the view places them: its mode and turn.
  // The nails are drawn where their frame pixels show. Without it, the frame is stretched over the
  // whole view, its left edge on top.
  void setPlacement(const kit::Rect& bounds, kit::ContentMode mode, kit::ImageOrientation orientation);
  // The fit of the image size's frames in the GL view as they are drawn now.
  kit::FrameFit frameFit() const;
  void setNailSizeWidth(float width, float height);
  // A new list of nails drops the pictures of the last (setNailPictures).
  void setPointArray(const PointList& points, const AngleList& angles);
  void setPointArray(const PointList& points, const AngleList& angles, const PointList& bottoms);
  // Nails painted on the camera frame (camera-image pixels, as the points): entry i, when it holds a
  // picture, is drawn in place of nail i's design, upright over its rectangle; an empty entry leaves
  // nail i drawn from the design at its point, at the nail size.
  void setNailPictures(const std::vector<VZNailPicture>& pictures);
  // How opaque each nail of the list is drawn (0 to 1; a fading nail below 1, one past the end of
  // the list at 1). A new list of nails or of their pictures draws every nail opaque again.
  void setNailOpacities(const std::vector<float>& opacities);
  std::vector<kit::Rect> nailPictureRects() const;
  void setDraw2DNail(bool draw2D);
  void setMaxTextureNum(int32_t count);

  void drawFrame();
  void draw2DNail();
  void clearAllDraw() { drawFrame(); }
  void pauseGL();
  void freeBuffer();

  // Background picture, test drawings and snapshot. They use the GL view's context on the render
  // thread and take no lock: call them between frames.
  void updateBackground(const kit::Image& image);
  static kit::ImagePtr scalarImage(const kit::Image& image, const kit::Size& size);
  void drawBackground();
  void drawBoundTest();
  void drawLine();
  kit::ImagePtr mglToUIImage();
  // Completion of a save to the photo album: an alert tells the outcome (main thread).
  void imageSavedToPhotosAlbum(const kit::ImagePtr& image, const std::optional<kit::Error>& error, void* contextInfo);

  // Accessors.
  float nailWidth() const { return nailWidth_; }
  float nailHeight() const { return nailHeight_; }
  float imageWidth() const;
  float imageHeight() const;
  bool draw2D() const;
  kit::Size backgroundImageSize() const { return backgroundImageSize_; }
  void setMyNailData(std::vector<std::any> data) { myNailData_ = std::move(data); }
  PointList m_pointArray() const;
  AngleList m_angleArray() const;
  PointList m_bottomArray() const;
  TextureTable m_textureIDArray2D() const;
  void setM_textureIDArray2D(const TextureTable& table);
  TextureTable m_textureIDArray3D() const;
  void setM_textureIDArray3D(const TextureTable& table);
  kit::ImagePtr backImage() const { return backImage_; }
  void setBackImage(kit::ImagePtr image) { backImage_ = std::move(image); }

 private:
  // The nails' own pictures, uploaded as textures of their own: name 0 where there is none.
  struct PictureTexture {
    int32_t name = 0;
    kit::Rect rect;
  };
  // Loads five textures from files (or named resources); a picture that cannot be read or
  // loaded gives the name 0, and its nail is not drawn.
  TextureTable loadTable(const std::vector<std::string>& entries, bool namedResources);
  int32_t loadTexture(const std::string& entry, bool namedResource);
  void deleteTexture(int32_t name);
  void loadProjection(float w, float h);
  kit::FrameFit fitLocked(double wf, double hf) const;  // under m_lock
  void dropPictures();                                  // under m_lock
  void drawPicture(const PictureTexture& t, const kit::FrameFit& fit, double wf, double hf, float opacity);

  std::shared_ptr<EAGLView> m_glview;
  uint32_t m_backgroundTextureId = 0;
  int32_t maxTextureNum_ = 0;
  float nailWidth_ = 0;
  float nailHeight_ = 0;
  float imageWidth_ = 0;
  float imageHeight_ = 0;
  bool m_draw2D = true;
  mutable std::mutex m_lock;
  bool setlock = false;
  struct Placement {
    kit::Rect bounds;
    kit::ContentMode mode;
    kit::ImageOrientation orientation;
  };
  std::optional<Placement> placement_;
  kit::Size backgroundImageSize_;
  std::vector<uint8_t> buffer, buffer2;
  std::vector<std::any> myNailData_;
  std::shared_ptr<const PointList> points_ = std::make_shared<PointList>();
  std::shared_ptr<const AngleList> angles_ = std::make_shared<AngleList>();
  std::shared_ptr<const PointList> bottoms_ = std::make_shared<PointList>();
  std::vector<PictureTexture> pictures_;
  std::vector<float> opacities_;
  TextureTable textures2D_;
  TextureTable textures3D_;
  kit::GLTextureInfo textureInfo_;
  kit::ImagePtr backImage_;
  // drawBackground() fixes its texture coordinates on its first call.
  bool backgroundCoordsSet_ = false;
  float backgroundCoords_[8] = {0};
};
