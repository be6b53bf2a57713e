#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/core/Error.h"
#include "kit/graphics/Image.h"

// Pictures tied to the device's screen, stretchable resource pictures, and saving to the album.

// The picture in the resource file of exactly that name and type ("hand@2x", "png"), or null.
kit::ImagePtr resourceImage(const std::string& name, const std::string& type);
// "LaunchImage-700-568h" on a screen 568 points high, else "LaunchImage-700".
kit::ImagePtr launchImage();
// The variant of the picture for the screen's height ("_ip5" at 568, "_ip6" at 667, "_ip6p" at
// 736 or 414) when there is one, else the picture of the plain name.
kit::ImagePtr deviceImageNamed(const std::string& name);
// The named picture stretchable with caps of those shares of its width and height.
kit::ImagePtr resizeWithImageName(const std::string& name, double leftCap, double topCap);
kit::ImagePtr resizeWithImageName(const std::string& name);

// The save callbacks attached to a picture (at most one of each, kept alive with it).
using CompleteBlockType = std::function<void(const std::optional<std::string>& assetURL)>;
using FailBlockType = std::function<void()>;
CompleteBlockType CompleteBlock(const kit::ImagePtr& image);
void setCompleteBlock(const kit::ImagePtr& image, CompleteBlockType block);
FailBlockType FailBlock(const kit::ImagePtr& image);
void setFailBlock(const kit::ImagePtr& image, FailBlockType block);

// Writes the picture into the saved-photos album; one of the callbacks runs when the library
// reports back (the success one with the new asset's URL).
void savedPhotosAlbum(const kit::ImagePtr& image, std::function<void(const std::optional<std::string>&)> success,
                      std::function<void()> failBlock);
// The album's completion for a picture: its FailBlock on an error, else its CompleteBlock with no
// URL; nothing when the callback is not attached.
void image(const kit::ImagePtr& receiver, const kit::ImagePtr& image, const std::optional<kit::Error>& error,
           void* contextInfo);
