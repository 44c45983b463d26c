# The lens images must not depend on how the code is optimised: the golden test is built once
# more with the lens sources compiled as debug code (-O0, assertions on) and as optimised code
# (-O2, -O3), and every build compares to the same hashes.
set(lens_golden_sources
  ${PROJECT_SOURCE_DIR}/app/bulge.cpp
  ${PROJECT_SOURCE_DIR}/app/convex_lens.cpp
  ${PROJECT_SOURCE_DIR}/app/convex_lens_work_images.cpp
  ${PROJECT_SOURCE_DIR}/app/lens_gather.cpp
  ${PROJECT_SOURCE_DIR}/app/lens_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lens_golden_test.cpp)
foreach(level O0 O2 O3)
  add_executable(test_lens_golden_${level} ${lens_golden_sources})
  target_include_directories(test_lens_golden_${level} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(test_lens_golden_${level} PRIVATE -${level})
  if(level STREQUAL "O0")
    target_compile_options(test_lens_golden_${level} PRIVATE -UNDEBUG)
  endif()
  target_link_libraries(test_lens_golden_${level} PRIVATE
    loupe_raster loupe_options GTest::gtest_main)
  add_test(NAME lens_golden_${level} COMMAND test_lens_golden_${level})
  set_tests_properties(lens_golden_${level} PROPERTIES TIMEOUT 120)
endforeach()
