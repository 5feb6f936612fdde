-- Printing a chart through app.printer, the PDF read from outside with pdfinfo and pdftoppm: one page
-- titled "Flow Chart", the chart 7.5 inches wide and undistorted at two resolutions and when taller
-- than wide, no grid, no marks, invisible objects absent, captions at their point size, ScreenUpdate
-- leaving only the face, handles that name nothing, an empty client area; and app.metafile.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local GREEN, RED, WHITE = 0x00FF00, 0x0000FF, 0xFFFFFF

local function run(cmd)
  local p = assert(io.popen(cmd))
  local out = p:read("a")
  p:close()
  return out
end

-- The page as pixels: pdftoppm at the printer's resolution gives the device's pixels back.
local function page(pdf, dpi)
  local base = pdf:gsub("%.pdf$", "")
  run(("pdftoppm -r %d -singlefile %q %q"):format(dpi, pdf, base))
  local data = assert(io.open(base .. ".ppm", "rb")):read("a")
  local w, h, at = data:match("^P6%s+(%d+)%s+(%d+)%s+255%s()")
  w, h = tonumber(w), tonumber(h)
  return {
    w = w, h = h,
    at = function(x, y)
      local i = at + (y * w + x) * 3
      local r, g, b = data:byte(i, i + 2)
      return (b << 16) | (g << 8) | r -- as COLORREF
    end,
  }
end

-- Extent of one colour (within a small tolerance of each channel) on the page.
local function extent(pg, colour, right, bottom)
  local function near(c)
    for s = 0, 16, 8 do
      if math.abs(((c >> s) & 0xFF) - ((colour >> s) & 0xFF)) > 40 then return false end
    end
    return true
  end
  local l, t, r, b
  for y = 0, math.min(pg.h, bottom or pg.h) - 1 do
    for x = 0, math.min(pg.w, right or pg.w) - 1, 2 do
      if near(pg.at(x, y)) then
        l, r = math.min(l or x, x), math.max(r or x, x)
        t, b = math.min(t or y, y), math.max(b or y, y)
      end
    end
  end
  return l, t, r, b
end

local f = app.form{name = "Print", width = 9000, height = 9000}
Flow1 = f:add("ZBFLOW.ZbFlowCtrl.1", "Flow1", {left = 0, top = 0, width = 3000, height = 1500})
f:show()
Flow1.GridSnap = false
Flow1.FillColor = GREEN
Flow1.GridLines = 1
Flow1.GridColor = 0
function Flow1_AddItem(i) Flow1.SegxIndexMain = i end
Flow1:AddItem("box", 0)
Flow1.SegLeft, Flow1.SegTop, Flow1.SegWidth, Flow1.SegHeight = 150, 150, 1500, 600
Flow1.SegFillColor = RED
Flow1.SegVisible = true
Flow1.SegEnabled = true
Flow1.SegSelected = true
Flow1:AddItem("hidden", 0)
Flow1.SegLeft, Flow1.SegTop, Flow1.SegWidth, Flow1.SegHeight = 1800, 150, 600, 600
Flow1.SegFillColor = 0xFF0000
Flow1.SegVisible = false

local function print(name, opts)
  local path = check.scratch(name .. ".pdf")
  os.remove(path)
  opts = opts or {}
  opts.file = path
  local p = app.printer(opts)
  Flow1.ChartPrint = p.hDC
  p:close()
  return path
end

-- 7.5 inches wide and undistorted at two resolutions; the chart at the printable area's corner.
for _, dpi in ipairs{72, 100} do
  local path = print("chart" .. dpi, {dpi = dpi})
  local info = run("pdfinfo " .. path)
  check.contains(info, "Title:           Flow Chart", "title")
  check.contains(info, "Pages:           1", "one page")
  check.contains(info, "(A4)", "A4 unless configured")
  local pg = page(path, dpi)
  local l, t, r, b = extent(pg, GREEN)
  local wide = dpi * 7.5
  check.near(r - l + 1, wide, 3, dpi .. " ppi: 7.5 inches wide")
  check.near(b - t + 1, wide / 2, 3, dpi .. " ppi: half as tall, undistorted")
  check.near(l, dpi / 4, 2, dpi .. " ppi: left edge at the printable area")
  check.near(t, dpi / 4, 2, dpi .. " ppi: top edge at the printable area")
  local rl, rt, rr, rb = extent(pg, RED)
  check.near(rr - rl + 1, wide / 2, 4, "the object: half the chart's width")
  check.near(rb - rt + 1, wide / 5, 4, "and a fifth of it high")
  check.eq(extent(pg, 0xFF0000), nil, "the invisible object is absent")
  -- No grid over the face and no selection marks around the object.
  check.eq(pg.at(l + math.floor(dpi / 2), t + 3), GREEN, "no grid line")
  check.eq(pg.at(rl - 2, rt - 2), GREEN, "no selection mark")
end

-- Taller than wide: still 7.5 inches wide and undistorted.
f:find("Flow1").Height = 1800
Flow1.Width = 1500
local pg = page(print("tall", {dpi = 72}), 72)
local l, t, r, b = extent(pg, GREEN)
check.near(r - l + 1, 540, 3, "tall chart: 7.5 inches wide")
check.near(b - t + 1, 540 * 120 / 100, 3, "tall chart: undistorted")
-- Too tall for the page at 7.5 inches: held to the printable height, still undistorted.
f:find("Flow1").Height = 4500
pg = page(print("taller", {dpi = 72}), 72)
l, t, r, b = extent(pg, GREEN)
check.near(b - t + 1, pg.h - 36, 3, "held to the printable height")
check.near((r - l + 1) / (b - t + 1), 100 / 300, 0.02, "and undistorted")
f:find("Flow1").Height = 1500
f:find("Flow1").Width = 3000

-- Captions at their point size: a 36-point "H" is about 0.73 em tall, in the segment's own font and
-- in the control's Font alike (at 200 ppi, where a font made for the screen would be half as tall).
Flow1.SegxIndexMain = 0
Flow1.SegCaption = "H"
Flow1.SegTextColor = 0
for _, case in ipairs{{seg = 36, font = 8}, {seg = 0, font = 36}} do
  Flow1.SegFontSize = case.seg
  Flow1.FontSize = case.font
  pg = page(print("caption", {dpi = 200}), 200)
  local _, ct, _, cb = extent(pg, 0x000000, 1600, 800)
  check.near(cb - ct + 1, 36 * 200 / 72 * 0.73, 6, ("caption in %s"):format(case.seg > 0 and "the segment font" or "the control's Font"))
end

-- ScreenUpdate false: only the face.
Flow1.ScreenUpdate = false
pg = page(print("face", {dpi = 72}), 72)
check.eq(extent(pg, RED), nil, "no object")
check.eq(extent(pg, GREEN) ~= nil, true, "the face")
Flow1.ScreenUpdate = true

-- Handles that name nothing, an empty client area: nothing printed, nothing raised.
Flow1.ChartPrint = 0
Flow1.ChartPrint = 12345
local p = app.printer{file = check.scratch("stale.pdf"), dpi = 72}
local stale = p.hDC
p:close()
Flow1.ChartPrint = stale
check.eq(io.open(check.scratch("stale.pdf")), nil, "a closed printer prints nothing")
f:find("Flow1").Height = 0
local empty = check.scratch("empty.pdf")
os.remove(empty)
p = app.printer{file = empty, dpi = 72}
Flow1.ChartPrint = p.hDC
p:close()
check.eq(io.open(empty), nil, "an empty client area starts no document")
f:find("Flow1").Height = 1500
check.errorNumber(function() local _ = Flow1.ChartPrint end, 394, "ChartPrint cannot be read")

-- The printer object.
p = app.printer{dpi = 600, paper = "letter", file = check.scratch("x.pdf")}
check.eq(p.dpi, 600, "dpi")
check.eq(p.width, 5100 - 300, "printable width")
check.eq(p.height, 6600 - 300, "printable height")
p:close()
check.eq(p.hDC, nil, "closed")

-- app.metafile: one device-independent bitmap of the control, with its pixels.
Flow1.GridLines = 0
app.advance(20)
local wmfPath = check.scratch("chart.wmf")
app.metafile(Flow1, wmfPath)
local wmf = assert(io.open(wmfPath, "rb")):read("a")
check.eq(string.unpack("<I4", wmf, 1), 0x9AC6CDD7, "placeable")
local at, dibs, dib = 23 + 18, 0, nil
while at <= #wmf do
  local size, fn = string.unpack("<I4I2", wmf, at)
  if size < 3 then break end
  -- A device-independent bitmap blitted, stretched or not.
  if fn == 0x0940 or fn == 0x0B41 or fn == 0x0F43 then dibs, dib = dibs + 1, at + 6 end
  at = at + size * 2
end
check.eq(dibs, 1, "one bitmap")
-- The parameters (raster operation, sizes and places), then the bitmap's header and its pixels.
local header = dib
while header < dib + 24 and string.unpack("<I4", wmf, header) ~= 40 do header = header + 2 end
check.eq(string.unpack("<I4", wmf, header), 40, "a bitmap header follows the parameters")
local w, h = string.unpack("<i4i4", wmf, header + 4)
local bits = string.unpack("<I2", wmf, header + 14)
check.eq(w, 200, "the control's width")
check.eq(math.abs(h), 100, "and height")
check.eq(bits == 32 or bits == 24, true, "true colour")
local bpp = bits // 8
local row = (w * bpp + 3) // 4 * 4
local pixels = header + string.unpack("<I4", wmf, header)
local function dibAt(x, y)
  local yy = h > 0 and (h - 1 - y) or y
  local i = pixels + yy * row + x * bpp
  local b, g, r = wmf:byte(i, i + 2)
  return (b << 16) | (g << 8) | r
end
check.eq(dibAt(2, 2), GREEN, "the face")
check.eq(dibAt(50, 30), RED, "the object")
f:close()
