# One library target per room (folder of the code), seeing only what cmake/Layers.txt allows.
#
# Each room has a folder of its own under build/rooms/<target>/ holding links to its files at
# their usual paths (rooms/engine_ui/engine/ui/Text.h → engine/ui/Text.h): that folder is the
# room's include root, and its sources are compiled from there too, so that a quoted include
# climbing out with "../" finds nothing either. A room that uses single headers of another gets
# a second root, rooms/<target>.seen/, with links to just those. The repository itself is no
# include path of any room.
#
# gp_rooms(TABLE) makes the targets (named after the room: engine/ui → engine_ui), leaving out
# the sources GP_ROOM_LEFT_OUT lists (another build's platform files), and sets
#   GP_ROOMS          the rooms, in the table's order
#   GP_ROOM_ROOT      the folder of the include roots
# gp_room_target(ROOM VAR) sets VAR to a room's target name.

set(GP_ROOM_ROOT "${CMAKE_BINARY_DIR}/rooms")

function(gp_room_target room var)
  string(REPLACE "/" "_" name "${room}")
  set(${var} "${name}" PARENT_SCOPE)
endfunction()

# Links FILE (a path under the source tree) into ROOT at the same path.
function(_gp_link_into root file)
  get_filename_component(dir "${root}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${file}" "${root}/${file}" SYMBOLIC)
endfunction()

# Sets VAR to HEADER and every header of HEADER's own room that it includes, directly or not.
function(_gp_header_closure header var)
  get_filename_component(room "${header}" DIRECTORY)
  set(seen "")
  set(todo "${header}")
  while(todo)
    list(POP_FRONT todo h)
    if(h IN_LIST seen)
      continue()
    endif()
    if(NOT EXISTS "${CMAKE_SOURCE_DIR}/${h}")
      message(FATAL_ERROR "cmake/Layers.txt: ${h} does not exist")
    endif()
    list(APPEND seen "${h}")
    file(STRINGS "${CMAKE_SOURCE_DIR}/${h}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      if(line MATCHES "\"(${room}/[^/\"]+)\"")
        list(APPEND todo "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endwhile()
  set(${var} "${seen}" PARENT_SCOPE)
endfunction()

# Reads the table: sets GP_ROOMS, and for each room R (as its target T) GP_T_PUBLIC and
# GP_T_PRIVATE with groups expanded.
macro(_gp_read_table table)
  set(GP_ROOMS "")
  file(STRINGS "${table}" _lines)
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "#.*$" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "")
      continue()
    endif()
    if(_line MATCHES "^@([a-z]+)[ \t]*=(.*)$")
      separate_arguments(GP_GROUP_${CMAKE_MATCH_1} UNIX_COMMAND "${CMAKE_MATCH_2}")
      continue()
    endif()
    if(NOT _line MATCHES "^(except[ \t]+)?([a-z/]+):([^|]*)(\\|(.*))?$")
      message(FATAL_ERROR "cmake/Layers.txt: cannot read '${_line}'")
    endif()
    set(_except "${CMAKE_MATCH_1}")
    set(_room "${CMAKE_MATCH_2}")
    separate_arguments(_public UNIX_COMMAND "${CMAKE_MATCH_3}")
    separate_arguments(_private UNIX_COMMAND "${CMAKE_MATCH_5}")
    gp_room_target("${_room}" _t)
    if(NOT _except)
      if(_room IN_LIST GP_ROOMS)
        message(FATAL_ERROR "cmake/Layers.txt: ${_room} has two lines")
      endif()
      list(APPEND GP_ROOMS "${_room}")
    elseif(NOT _room IN_LIST GP_ROOMS)
      message(FATAL_ERROR "cmake/Layers.txt: the exception for ${_room} comes before its line")
    endif()
    foreach(_kind public private)
      foreach(_use IN LISTS _${_kind})
        string(TOUPPER ${_kind} _KIND)
        if(_use MATCHES "^@(.*)$")
          list(APPEND GP_${_t}_${_KIND} ${GP_GROUP_${CMAKE_MATCH_1}})
        else()
          list(APPEND GP_${_t}_${_KIND} "${_use}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endmacro()

function(gp_rooms table)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
  _gp_read_table("${table}")
  # A folder of code the table does not name would be left out of the build without a word.
  file(GLOB_RECURSE code CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}"
       ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/engine/*.cpp
       ${CMAKE_SOURCE_DIR}/gameplay/*.h ${CMAKE_SOURCE_DIR}/gameplay/*.cpp
       ${CMAKE_SOURCE_DIR}/shell/*.h ${CMAKE_SOURCE_DIR}/shell/*.cpp
       ${CMAKE_SOURCE_DIR}/screens/*.h ${CMAKE_SOURCE_DIR}/screens/*.cpp
       ${CMAKE_SOURCE_DIR}/services/*.h ${CMAKE_SOURCE_DIR}/services/*.cpp
       ${CMAKE_SOURCE_DIR}/localisation/*.h ${CMAKE_SOURCE_DIR}/localisation/*.cpp
       ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/app/*.cpp)
  foreach(f IN LISTS code)
    get_filename_component(folder "${f}" DIRECTORY)
    if(NOT folder IN_LIST GP_ROOMS)
      message(FATAL_ERROR "${f} is in ${folder}, which cmake/Layers.txt does not name: "
                          "give the folder its line there")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${GP_ROOM_ROOT}")
  # The targets first: a room may use one that comes later in the table.
  foreach(room IN LISTS GP_ROOMS)
    gp_room_target("${room}" t)
    file(GLOB files CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}"
         "${CMAKE_SOURCE_DIR}/${room}/*.h" "${CMAKE_SOURCE_DIR}/${room}/*.cpp")
    if(NOT IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${room}")
      message(FATAL_ERROR "cmake/Layers.txt names ${room}, which is no folder")
    endif()
    set(sources "")
    foreach(f IN LISTS files)
      _gp_link_into("${GP_ROOM_ROOT}/${t}" "${f}")
      # The program's main is the executable's own.
      if(f MATCHES "\\.cpp$" AND NOT f STREQUAL "app/main.cpp" AND NOT f IN_LIST GP_ROOM_LEFT_OUT)
        list(APPEND sources "${GP_ROOM_ROOT}/${t}/${f}")
      endif()
    endforeach()
    if(sources)
      add_library(${t} STATIC ${sources})
      # Some engine rooms use each other both ways (the frame loop and the input, the labels and
      # the fonts that arrive late): the linker sees such a ring of libraries more than once.
      set_property(TARGET ${t} PROPERTY LINK_INTERFACE_MULTIPLICITY 8)
      target_include_directories(${t} PUBLIC "${GP_ROOM_ROOT}/${t}")
      target_link_libraries(${t} PUBLIC gp_common)
      if(room MATCHES "^engine/")
        target_link_libraries(${t} PRIVATE gp_engine_deps)
      endif()
    else()
      add_library(${t} INTERFACE)
      target_include_directories(${t} INTERFACE "${GP_ROOM_ROOT}/${t}")
      target_link_libraries(${t} INTERFACE gp_common)
    endif()
  endforeach()
  foreach(room IN LISTS GP_ROOMS)
    gp_room_target("${room}" t)
    get_target_property(type ${t} TYPE)
    foreach(kind PUBLIC PRIVATE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        set(scope INTERFACE)
      else()
        set(scope ${kind})
      endif()
      foreach(use IN LISTS GP_${t}_${kind})
        if(use MATCHES "\\.h$")
          # One header: a link to it (and to the headers of its room it includes) in the
          # room's second root, and the other room's code at link time, without its include root.
          _gp_header_closure("${use}" headers)
          foreach(h IN LISTS headers)
            _gp_link_into("${GP_ROOM_ROOT}/${t}.seen" "${h}")
          endforeach()
          get_filename_component(other "${use}" DIRECTORY)
          gp_room_target("${other}" ot)
          if(type STREQUAL "INTERFACE_LIBRARY")
            message(FATAL_ERROR "cmake/Layers.txt: ${room} has no sources to use ${use}")
          endif()
          target_include_directories(${t} PRIVATE "${GP_ROOM_ROOT}/${t}.seen")
          target_link_libraries(${t} PRIVATE $<LINK_ONLY:${ot}>)
        else()
          if(NOT use IN_LIST GP_ROOMS)
            message(FATAL_ERROR "cmake/Layers.txt: ${room} uses ${use}, which has no line")
          endif()
          gp_room_target("${use}" ut)
          target_link_libraries(${t} ${scope} ${ut})
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(GP_ROOMS "${GP_ROOMS}" PARENT_SCOPE)
endfunction()

# A source file of ROOM (a path under the source tree) as the build compiles it.
function(gp_room_source room file var)
  gp_room_target("${room}" t)
  set(${var} "${GP_ROOM_ROOT}/${t}/${file}" PARENT_SCOPE)
endfunction()
