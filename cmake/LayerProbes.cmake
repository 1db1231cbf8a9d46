# Proof that the rooms' include roots hold: each row compiles a one-line file as a source of ROOM
# (from the room's own folder, with its include paths) that includes HEADER. A forbidden row
# passes only when the compiler cannot find the header; an allowed row, which shows the probe
# itself builds, passes when it compiles. `ctest -R Layers` runs them.
#
# Each row: NAME|ROOM|INCLUDED|allowed or forbidden
set(GP_LAYER_PROBES
  "ServicesSeeNoScreen|services|screens/UiPelquin.h|forbidden"
  "ShellSeesNoScreen|shell|screens/SettingsManager.h|forbidden"
  "LocalisationSeesNoGameplay|localisation|gameplay/Scores.h|forbidden"
  "GameplaySeesNoApp|gameplay|app/GameApp.h|forbidden"
  "GameplaySeesNoScreen|gameplay|screens/EndGameManager.h|forbidden"
  "ScreensSeeNoGameplayInternals|screens|gameplay/CardBehavior.h|forbidden"
  "ScreensCannotClimbOutWithDotDot|screens|../gameplay/CardBehavior.h|forbidden"
  "EngineSeesNoGame|engine/ui|gameplay/GameController.h|forbidden"
  "CoreSeesNoRenderer|engine/core|engine/render/SoftwareTarget.h|forbidden"
  "GameRoomsSeeNoPlatformRoom|screens|engine/platform/desktop/SdlBackend.h|forbidden"
  "TextSeesNoBrowserCode|engine/text|engine/platform/web/WebFontFetch.h|forbidden"
  "PicturesSeeNoBrowserCode|engine/image|engine/platform/web/BrowserPage.h|forbidden"
  "ScreensSeeTheControllersEvents|screens|gameplay/GameController.h|allowed"
  "ShellSeesTheScores|shell|gameplay/Scores.h|allowed"
  "ServicesSeeTheEngine|services|engine/ui/Text.h|allowed"
  "AppSeesTheDesktopBackEnd|app|engine/platform/desktop/SdlBackend.h|allowed")

foreach(row IN LISTS GP_LAYER_PROBES)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 room)
  list(GET row 2 header)
  list(GET row 3 verdict)
  # A row naming a header that is gone would pass for the wrong reason.
  get_filename_component(real "${CMAKE_SOURCE_DIR}/${room}/${header}" ABSOLUTE)
  if(NOT header MATCHES "^\\.\\./")
    set(real "${CMAKE_SOURCE_DIR}/${header}")
  endif()
  if(NOT EXISTS "${real}")
    message(FATAL_ERROR "Layer probe ${name}: ${header} does not exist")
  endif()
  gp_room_target(${room} t)
  set(probe "${GP_ROOM_ROOT}/${t}/${room}/LayerProbe${name}.cpp")
  file(WRITE "${probe}" "#include \"${header}\"\n")
  add_library(layer_probe_${name} OBJECT EXCLUDE_FROM_ALL "${probe}")
  target_include_directories(layer_probe_${name} PRIVATE $<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>)
  target_compile_definitions(layer_probe_${name} PRIVATE $<TARGET_PROPERTY:${t},COMPILE_DEFINITIONS>)
  add_test(NAME Layers.${name}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_probe_${name})
  # One build of the tree at a time.
  set_tests_properties(Layers.${name} PROPERTIES RESOURCE_LOCK gp_build_tree TIMEOUT 120)
  if(verdict STREQUAL "forbidden")
    string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${header}")
    set_tests_properties(Layers.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${pattern}: No such file or directory")
  elseif(NOT verdict STREQUAL "allowed")
    message(FATAL_ERROR "Layer probe ${name}: '${verdict}' is neither allowed nor forbidden")
  endif()
endforeach()
