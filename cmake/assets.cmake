# Art: every SVG under assets/art is rasterized to PNG at build time.
# Sounds and scenes are copied as they are.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB_RECURSE svg_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.svg)
set(png_outputs)
foreach(svg ${svg_files})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets/art ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
  set(out ${CMAKE_BINARY_DIR}/assets/art/${rel_png})
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${RSVG_CONVERT} -o ${out} ${svg}
    DEPENDS ${svg} VERBATIM)
  list(APPEND png_outputs ${out})
endforeach()

# The sizes of all the art, read by the asset scan in place of every image's header.
set(art_sizes ${CMAKE_BINARY_DIR}/assets/art_sizes.txt)
add_custom_command(OUTPUT ${art_sizes}
  COMMAND ${CMAKE_COMMAND} -DART_DIR=${CMAKE_BINARY_DIR}/assets/art -DOUT=${art_sizes}
          -P ${CMAKE_SOURCE_DIR}/cmake/png_sizes.cmake
  DEPENDS ${png_outputs} ${CMAKE_SOURCE_DIR}/cmake/png_sizes.cmake VERBATIM)

file(GLOB_RECURSE copied CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/scenes/*.json ${CMAKE_SOURCE_DIR}/assets/sounds/*.wav)
set(copy_outputs)
foreach(f ${copied})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${f})
  set(out ${CMAKE_BINARY_DIR}/assets/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out}
    DEPENDS ${f} VERBATIM)
  list(APPEND copy_outputs ${out})
endforeach()
add_custom_target(cook_assets ALL DEPENDS ${png_outputs} ${art_sizes} ${copy_outputs})
if(TARGET cookgame)
  add_dependencies(cookgame cook_assets)
endif()
