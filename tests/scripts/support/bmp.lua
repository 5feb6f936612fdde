-- Writes small 24-bit BMP files for scripts that need pictures of a known size and colour.
local bmp = {}

-- pixel(x, y) returns a colour as form:pixel reads it (0x00BBGGRR); rows are written bottom-up as the
-- format wants.
function bmp.write(path, width, height, pixel)
  local stride = (width * 3 + 3) // 4 * 4
  local rows = {}
  for y = height - 1, 0, -1 do
    local row = {}
    for x = 0, width - 1 do
      local c = pixel(x, y)
      row[#row + 1] = string.char((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF)
    end
    row[#row + 1] = string.rep("\0", stride - width * 3)
    rows[#rows + 1] = table.concat(row)
  end
  local bits = table.concat(rows)
  local header = string.pack("<c2I4I2I2I4", "BM", 54 + #bits, 0, 0, 54)
  local info = string.pack("<I4i4i4I2I2I4I4i4i4I4I4", 40, width, height, 1, 24, 0, #bits, 3780, 3780, 0, 0)
  local f = assert(io.open(path, "wb"))
  f:write(header, info, bits)
  f:close()
  return path
end

return bmp
