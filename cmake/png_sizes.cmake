# Writes the size of every PNG below ART_DIR into OUT, one line each:
#   <path relative to ART_DIR> <width> <height> <bytes>
# so the game's asset scan need not open every image at start-up. Run with cmake -P.
file(GLOB_RECURSE pngs RELATIVE ${ART_DIR} ${ART_DIR}/*.png)
list(SORT pngs)
set(lines "")
foreach(rel ${pngs})
  # Width and height are the first fields of the IHDR chunk, right after the signature.
  file(READ ${ART_DIR}/${rel} ihdr OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${ihdr}" 0 8 w_hex)
  string(SUBSTRING "${ihdr}" 8 8 h_hex)
  math(EXPR w "0x${w_hex}")
  math(EXPR h "0x${h_hex}")
  file(SIZE ${ART_DIR}/${rel} bytes)
  string(APPEND lines "${rel} ${w} ${h} ${bytes}\n")
endforeach()
file(WRITE ${OUT}.tmp "${lines}")
file(RENAME ${OUT}.tmp ${OUT})
