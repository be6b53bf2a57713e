#pragma once

// The main screen's size in points, as layouts read it.
namespace vzscreen {

double width();
double height();

}  // namespace vzscreen
