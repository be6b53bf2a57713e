#pragma once

// Declarations only of the components' types that the application's headers name by pointer or
// reference: include this in place of a block of forward declarations, and the type's own header
// in the source that uses it. Nothing here includes another header.

namespace lq {

// net
class HTTPClient;

// images
class BilateralFilter;
class GaussianBlurFilter;
class ImageCropper;
class ImageDownloader;
class Picture;

// views
class AttributedLabel;
class CountingLabel;
class PhotoBrowser;
class RefreshFooter;
class RefreshHeader;
class StarRatingView;
class WaterfallGridCell;
class WaterfallGridView;
class WaterfallLayoutDelegate;

}  // namespace lq
