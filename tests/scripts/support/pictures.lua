-- Small picture files written on the fly, so a script states exactly what it draws with.
local pictures = {}

-- A w x h bitmap of one colour (0x00BBGGRR), 24 bits per pixel.
function pictures.bmp(path, w, h, color)
  local stride = (w * 3 + 3) // 4 * 4
  local row = string.rep(string.char(color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF), w)
  row = row .. string.rep("\0", stride - #row)
  local bits = string.rep(row, h)
  local file = assert(io.open(path, "wb"))
  file:write(string.pack("<c2I4I2I2I4", "BM", 54 + #bits, 0, 0, 54),
             string.pack("<I4i4i4I2I2I4I4i4i4I4I4", 40, w, h, 1, 24, 0, #bits, 3780, 3780, 0, 0), bits)
  file:close()
  return path
end

-- A w x h icon of one colour, 32 bits per pixel, fully opaque.
function pictures.ico(path, w, h, color)
  local pixel = string.char(color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF, 0xFF)
  local xor = string.rep(pixel, w * h)
  local andRow = string.rep("\0", ((w + 31) // 32) * 4)
  local image = string.pack("<I4i4i4I2I2I4I4i4i4I4I4", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0) .. xor .. string.rep(andRow, h)
  local file = assert(io.open(path, "wb"))
  file:write(string.pack("<I2I2I2", 0, 1, 1), string.pack("<BBBBI2I2I4I4", w, h, 0, 0, 1, 32, #image, 22), image)
  file:close()
  return path
end

-- A w x h bitmap, 24 bits per pixel, whose pixel (x, y) (0, 0 at the top left) has the colour
-- color(x, y).
function pictures.bmpOf(path, w, h, color)
  local stride = (w * 3 + 3) // 4 * 4
  local rows = {}
  for y = h - 1, 0, -1 do
    local row = {}
    for x = 0, w - 1 do
      local c = color(x, y)
      row[#row + 1] = string.char(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF)
    end
    local line = table.concat(row)
    rows[#rows + 1] = line .. string.rep("\0", stride - #line)
  end
  local bits = table.concat(rows)
  local file = assert(io.open(path, "wb"))
  file:write(string.pack("<c2I4I2I2I4", "BM", 54 + #bits, 0, 0, 54),
             string.pack("<I4i4i4I2I2I4I4i4i4I4I4", 40, w, h, 1, 24, 0, #bits, 3780, 3780, 0, 0), bits)
  file:close()
  return path
end

-- A w x h monochrome bitmap (1 bit per pixel, black and white table): black where black(x, y).
function pictures.mono(path, w, h, black)
  local stride = (w + 31) // 32 * 4
  local rows = {}
  for y = h - 1, 0, -1 do
    local bytes = {}
    for i = 1, stride do bytes[i] = 0 end
    for x = 0, w - 1 do
      if not black(x, y) then bytes[x // 8 + 1] = bytes[x // 8 + 1] | (0x80 >> (x % 8)) end
    end
    rows[#rows + 1] = string.char(table.unpack(bytes))
  end
  local bits = table.concat(rows)
  local header = 54 + 8
  local file = assert(io.open(path, "wb"))
  file:write(string.pack("<c2I4I2I2I4", "BM", header + #bits, 0, 0, header),
             string.pack("<I4i4i4I2I2I4I4i4i4I4I4", 40, w, h, 1, 1, 0, #bits, 3780, 3780, 2, 2),
             string.pack("<I4I4", 0x000000, 0xFFFFFF), bits)
  file:close()
  return path
end

return pictures
