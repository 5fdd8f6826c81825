# Included after every subsystem's folder: the application object and the program.
file(GLOB game_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/GameApplication*.cpp)
add_library(game STATIC ${game_sources})
target_include_directories(game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(game PUBLIC online menu content match sound gfx settings kit platform)

add_executable(rodster ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(rodster PRIVATE game)
set_target_properties(rodster PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RB_GAME_DIR})

# The game's runner for tests, benchmarks and screenshots; it links the game,
# so it is made here rather than with the data tools.
file(GLOB rbplay_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/rbplay/*.cpp)
add_executable(rbplay ${rbplay_sources})
target_link_libraries(rbplay PRIVATE game tools)
set_target_properties(rbplay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
