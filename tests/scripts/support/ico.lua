-- Writes small 32-bit icon files (one image, fully opaque) for scripts that need an icon picture.
local ico = {}

-- A width x height icon of one colour (0x00BBGGRR, as form:pixel reads it).
function ico.write(path, width, height, color)
  local pixel = string.char((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, 0xFF)
  local andRow = string.rep("\0", (width + 31) // 32 * 4)
  local image = string.pack("<I4i4i4I2I2I4I4i4i4I4I4", 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
                .. string.rep(pixel, width * height) .. string.rep(andRow, height)
  local f = assert(io.open(path, "wb"))
  f:write(string.pack("<I2I2I2", 0, 1, 1), string.pack("<BBBBI2I2I4I4", width, height, 0, 0, 1, 32, #image, 22), image)
  f:close()
  return path
end

return ico
