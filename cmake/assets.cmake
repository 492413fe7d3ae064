# Assets as the game ships them, written below the build folder:
#  - every SVG under assets/art is rasterized and then quantized to a 128-colour palette PNG
#    (stb and browsers decode it). Flat vector art loses nothing visible: side by side with 256
#    colours no step shows, even in the full-screen pictures' soft light, and the art is nearly a
#    fifth smaller. Undithered: on flat colours and soft light, dithering only adds noise,
#    which costs bytes. zopflipng then deflates each file again, pixels untouched, 6-9% smaller;
#  - every WAV under assets/sounds is encoded to Ogg Vorbis, keeping its channels;
#  - scenes are copied as they are.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PNGQUANT pngquant REQUIRED)
find_program(OGGENC oggenc REQUIRED)
find_program(ZOPFLIPNG zopflipng REQUIRED)
# Vorbis quality. The effects are short noisy or plucked clips that sound alike at 0; the
# music, tonal and heard the longest, keeps 1 (within 25 dB of the source's waveform, against
# 29 at 3). tools/check_sounds.py --encoded compares what the build made with its source.
set(COOK_OGG_QUALITY 0)
set(COOK_OGG_QUALITY_MUSIC 1)

set(COOK_ART_COLOURS 128)
file(GLOB_RECURSE svg_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.svg)
set(png_outputs)
foreach(svg ${svg_files})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets/art ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
  set(out ${CMAKE_BINARY_DIR}/assets/art/${rel_png})
  set(raw ${CMAKE_BINARY_DIR}/art-full/${rel_png})
  get_filename_component(out_dir ${out} DIRECTORY)
  get_filename_component(raw_dir ${raw} DIRECTORY)
  # Filter 0 is what pngquant writes and what suits palette rows; one zopfli pass gets nearly
  # all there is to get.
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir} ${raw_dir}
    COMMAND ${RSVG_CONVERT} -o ${raw} ${svg}
    COMMAND ${PNGQUANT} --force --strip --nofs --output ${raw}.q.png ${COOK_ART_COLOURS} ${raw}
    COMMAND ${ZOPFLIPNG} -y --filters=0 --iterations=1 ${raw}.q.png ${out}
    DEPENDS ${svg} VERBATIM)
  list(APPEND png_outputs ${out})
endforeach()

# The sizes of all the art, read by the asset scan in place of every image's header.
set(art_sizes ${CMAKE_BINARY_DIR}/assets/art_sizes.txt)
add_custom_command(OUTPUT ${art_sizes}
  COMMAND ${CMAKE_COMMAND} -DART_DIR=${CMAKE_BINARY_DIR}/assets/art -DOUT=${art_sizes}
          -P ${CMAKE_SOURCE_DIR}/cmake/png_sizes.cmake
  DEPENDS ${png_outputs} ${CMAKE_SOURCE_DIR}/cmake/png_sizes.cmake VERBATIM)

file(GLOB wav_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.wav)
set(ogg_outputs)
foreach(wav ${wav_files})
  get_filename_component(name ${wav} NAME_WE)
  set(out ${CMAKE_BINARY_DIR}/assets/sounds/${name}.ogg)
  # A fixed stream serial: the same sound gives the same bytes on every build.
  set(quality ${COOK_OGG_QUALITY})
  if(name STREQUAL "music")
    set(quality ${COOK_OGG_QUALITY_MUSIC})
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets/sounds
    COMMAND ${OGGENC} --quiet --quality ${quality} --serial 1 --output ${out} ${wav}
    DEPENDS ${wav} VERBATIM)
  list(APPEND ogg_outputs ${out})
endforeach()

# The WAVs are only the source: one left in the build folder by an older build would name its
# clip twice.
file(GLOB stale_wavs ${CMAKE_BINARY_DIR}/assets/sounds/*.wav)
if(stale_wavs)
  file(REMOVE ${stale_wavs})
endif()

file(GLOB_RECURSE copied CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/*.json)
set(copy_outputs)
foreach(f ${copied})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${f})
  set(out ${CMAKE_BINARY_DIR}/assets/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out}
    DEPENDS ${f} VERBATIM)
  list(APPEND copy_outputs ${out})
endforeach()
list(APPEND copy_outputs ${ogg_outputs})
add_custom_target(cook_assets ALL DEPENDS ${png_outputs} ${art_sizes} ${copy_outputs})
if(TARGET cookgame)
  add_dependencies(cookgame cook_assets)
endif()
