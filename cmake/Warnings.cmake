# Compiler flags shared by every target of the project.
add_compile_options(
  -Wall -Wextra
  -Wnon-virtual-dtor
  -Wimplicit-fallthrough
  # Several results are specified to the bit: no fused multiply-add contraction, no fast-math.
  -ffp-contract=off
  -fno-fast-math
)
# Exported functions are listed explicitly; everything else stays inside its library.
# A fuzzing build (TOVARI_FUZZ) leaves the sanitizer and coverage symbols of its libraries to the fuzzing
# program, so it links them without this rule.
if(NOT TOVARI_FUZZ)
  add_link_options(-Wl,--no-undefined)
endif()
