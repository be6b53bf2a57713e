#pragma once

// Declarations only of the platform's common types, for headers that name them by pointer or
// reference: include this in place of a block of forward declarations, and the type's own header
// in the source that uses it. Nothing here includes another header.

namespace kit {

// core
class DateFormatter;
class Object;
class Queue;
class Timer;
struct Error;
struct IndexPath;
struct Notification;
struct Point;
struct Rect;
struct Size;

// system
class Application;

// text
class AttributedString;
struct Font;
struct Range;
struct TextAttributes;
class FontRegistry;

// graphics
class Image;

// views
class Animation;
class GestureRecognizer;
class GestureRecognizerDelegate;
class Layer;
class LongPressGestureRecognizer;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class Responder;
class RotationGestureRecognizer;
class TapGestureRecognizer;
class View;
class VisualEffectView;
class Window;

// controls
class ActivityIndicatorView;
class AlertView;
class Button;
class Control;
class DatePicker;
class ImageView;
class Label;
class PageControl;
class ProgressView;
class SearchBar;
class SearchBarDelegate;
class SegmentedControl;
class Slider;
class Switch;
class TextField;
class TextView;

// lists
class CollectionView;
class CollectionViewDataSource;
class CollectionViewDelegate;
class CollectionViewFlowLayout;
class ScrollView;
class ScrollViewDelegate;
class TableView;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
enum class TableViewStyle : int;

// screens
class BarButtonItem;
class NavigationBar;
class NavigationController;
class NavigationItem;
class ViewController;

// web
class WebView;
struct URLRequest;

// capture
class CodeScanner;
class CaptureDevice;
class CaptureDeviceInput;
class CaptureSession;
class CaptureStillImageOutput;
class CaptureVideoPreviewLayer;

}  // namespace kit
