-- Solid-colour bitmap files for the acceptance scripts: bitmaps.solid(path, width, height, colour)
-- writes a 24-bit BMP of one colour (0x00BBGGRR, as pixels read back) and returns the path.
local bitmaps = {}

function bitmaps.solid(path, width, height, colour)
  local r, g, b = colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF
  local rowBytes = (width * 3 + 3) // 4 * 4
  local row = string.rep(string.char(b, g, r), width) .. string.rep("\0", rowBytes - width * 3)
  local data = string.rep(row, height)
  local header = string.pack("<c2I4I2I2I4", "BM", 54 + #data, 0, 0, 54)
  local info = string.pack("<I4i4i4I2I2I4I4i4i4I4I4", 40, width, height, 1, 24, 0, #data, 3780, 3780, 0, 0)
  local f = assert(io.open(path, "wb"))
  f:write(header, info, data)
  f:close()
  return path
end

-- A one-entry 32-bit icon file of one colour, fully opaque.
function bitmaps.icon(path, width, height, colour)
  local r, g, b = colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF
  local pixels = string.rep(string.char(b, g, r, 255), width * height)
  local maskRow = (width + 31) // 32 * 4
  local mask = string.rep("\0", maskRow * height)
  local image = string.pack("<I4i4i4I2I2I4I4i4i4I4I4", 40, width, 2 * height, 1, 32, 0, #pixels + #mask, 0, 0, 0, 0)
    .. pixels .. mask
  local f = assert(io.open(path, "wb"))
  f:write(string.pack("<I2I2I2", 0, 1, 1), string.pack("<BBBBI2I2I4I4", width, height, 0, 0, 1, 32, #image, 22), image)
  f:close()
  return path
end

return bitmaps
