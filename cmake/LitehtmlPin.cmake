# The web view reaches members of the engine's classes that its headers keep private or protected
# (the document's parts, the elements' styles and children): it is built against the one release
# of the engine it was written for, litehtml 0.6 as Debian packages it (liblitehtml-dev 0.6-1),
# whose headers are pinned by their SHA-256 sums in litehtml-headers.sha256. Another release, even
# one with the same classes, is refused here rather than laid out over members that moved.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/litehtml-headers.sha256 LQ_LITEHTML_PINNED)
file(GLOB LQ_LITEHTML_HEADERS RELATIVE ${LQ_LITEHTML_INCLUDE}/litehtml ${LQ_LITEHTML_INCLUDE}/litehtml/*.h)
set(LQ_LITEHTML_DIFFERS "")
set(LQ_LITEHTML_SEEN "")
foreach(line ${LQ_LITEHTML_PINNED})
  string(REGEX MATCH "^([0-9a-f]+)  (.+)$" found "${line}")
  set(header ${CMAKE_MATCH_2})
  list(APPEND LQ_LITEHTML_SEEN ${header})
  if(NOT EXISTS ${LQ_LITEHTML_INCLUDE}/litehtml/${header})
    list(APPEND LQ_LITEHTML_DIFFERS "${header} (missing)")
    continue()
  endif()
  file(SHA256 ${LQ_LITEHTML_INCLUDE}/litehtml/${header} sum)
  if(NOT sum STREQUAL CMAKE_MATCH_1)
    list(APPEND LQ_LITEHTML_DIFFERS ${header})
  endif()
endforeach()
foreach(header ${LQ_LITEHTML_HEADERS})
  list(FIND LQ_LITEHTML_SEEN ${header} at)
  if(at EQUAL -1)
    list(APPEND LQ_LITEHTML_DIFFERS "${header} (not in 0.6)")
  endif()
endforeach()
if(LQ_LITEHTML_DIFFERS)
  list(JOIN LQ_LITEHTML_DIFFERS ", " differs)
  message(FATAL_ERROR "litehtml in ${LQ_LITEHTML_INCLUDE} is not the 0.6 the web view is written against "
    "(install Debian's liblitehtml-dev 0.6-1): its headers differ from cmake/litehtml-headers.sha256 in ${differs}")
endif()
