# -DQX_SANITIZE=ON builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer; -DQX_FUZZ=ON (clang only) adds the coverage
# that libFuzzer needs and the fuzz programs of fuzz/, and implies QX_SANITIZE.
option(QX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QX_FUZZ "Build the libFuzzer programs (needs clang++)" OFF)

if(QX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QX_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(QX_SANITIZE ON)
endif()

# The coverage libFuzzer steers by, for the libraries the fuzz programs test
# (fuzz/CMakeLists.txt); the test program does without it.
set(qx_fuzzed_libraries qxplatform qxnumbers qxdoor qxmarket qxgamerules qxdialogue qxtrading qxinfo qxoptions
    qxsession qxmaint qxsetup)
function(qx_fuzz_coverage)
  foreach(library ${ARGN})
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
endfunction()

if(QX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # The store's invariants are asserted where they are kept: checked here, whatever the build type.
  add_compile_options(-UNDEBUG)
  add_link_options(-fsanitize=address,undefined)
endif()
