# Precompiled headers: the standard, glm, JSON and fmt headers that most files include, parsed once
# per owning target instead of in every file. A target either owns its header (quor_precompile) or
# reuses an owner's (quor_precompile_reuse) when their compile flags and definitions match.
# Configure with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build without them (to check that every
# file includes what it uses).
set(QUOR_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstring> <deque> <filesystem>
  <functional> <limits> <map> <memory> <optional> <set> <span> <string> <string_view>
  <unordered_map> <utility> <variant> <vector>
  <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/geometric.hpp> <glm/gtc/quaternion.hpp>
  <nlohmann/json.hpp> <fmt/format.h>)
function(quor_precompile target)
  target_precompile_headers(${target} PRIVATE ${QUOR_PCH_HEADERS} ${ARGN})
endfunction()
function(quor_precompile_reuse target owner)
  if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    # At the end of the top directory (the owner may be defined after the target); a deferred
    # call reads its arguments when it runs, so they are written into it now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
      CALL target_precompile_headers [[${target}]] REUSE_FROM [[${owner}]])")
  endif()
endfunction()
