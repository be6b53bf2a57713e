#pragma once

#include <string>

// The object's memory address as text ("%p").
std::string address(const void* object);
