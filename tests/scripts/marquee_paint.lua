-- What the marquee draws: the frame lines, the picture at its natural size or between its insets,
-- the cycle of pictures with an empty one standing in for the first, and the caption rectangle.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local pictures = dofile(here .. "support/pictures.lua")

local RED, BLUE, GREY, WHITE = 0x0000FF, 0xFF0000, 0x808080, 0xFFFFFF
local BORDER, LIGHT, SHADOW, FILL = 0x000080, 0x00FF00, 0x800080, 0x00FFFF

local f = app.form{name = "Panel", width = 6000, height = 3000}
-- 200 x 100 pixels at 15 twips to the pixel.
local m = f:add("KVMQ200.KvMarqueeCtrl.1", "M", {left = 0, top = 0, width = 3000, height = 1500})
m.Caption = ""
m.BorderColor, m.LightColor, m.ShadowColor, m.OuterFillColor = BORDER, LIGHT, SHADOW, FILL
f:show()

-- The frame: twelve one-pixel lines, each up to but not including its end point; the corners keep
-- the fill, and later pens draw over earlier ones where lines cross.
for _, c in ipairs{
  {0, 0, FILL}, {199, 0, FILL}, {0, 99, FILL}, {199, 99, FILL},
  {1, 0, BORDER}, {198, 0, BORDER}, {199, 1, BORDER}, {199, 98, BORDER}, {0, 1, BORDER}, {0, 98, BORDER},
  {1, 99, BORDER}, {198, 99, BORDER},
  {1, 1, LIGHT}, {197, 1, LIGHT}, {2, 2, LIGHT}, {1, 98, LIGHT}, {2, 97, LIGHT}, {196, 2, LIGHT},
  {198, 2, SHADOW}, {198, 98, SHADOW}, {197, 3, SHADOW}, {197, 98, SHADOW}, {3, 97, SHADOW}, {198, 97, SHADOW},
  {2, 98, SHADOW}, {197, 2, LIGHT}, {199, 50, BORDER},
  {3, 3, FILL}, {196, 96, FILL}, {100, 50, FILL},
} do
  check.eq(f:pixel(c[1], c[2]), c[3], ("frame pixel (%d, %d)"):format(c[1], c[2]))
end

-- A 20 x 10 picture at its natural size from the top-left insets: 150 twips are 10 pixels.
local red = app.loadPicture(pictures.bmp(check.scratch("red.bmp"), 20, 10, RED))
local blue = app.loadPicture(pictures.bmp(check.scratch("blue.bmp"), 20, 10, BLUE))
m.Interval = 0
m.PictureLeft = 150
m.PictureTop = 150
check.eq(m.PictureLeft, 150, "insets read back in twips")
m.Picture1 = red
app.pump()
for _, c in ipairs{{10, 10, RED}, {29, 19, RED}, {9, 10, FILL}, {10, 9, FILL}, {30, 19, FILL}, {29, 20, FILL}} do
  check.eq(f:pixel(c[1], c[2]), c[3], ("natural size (%d, %d)"):format(c[1], c[2]))
end
-- Without Autosize it fills the rectangle between its four insets.
m.Autosize = false
m.PictureRight = 1500   -- 100 pixels
m.PictureBottom = 750   -- 50 pixels
app.pump()
for _, c in ipairs{{10, 10, RED}, {99, 49, RED}, {100, 49, FILL}, {99, 50, FILL}} do
  check.eq(f:pixel(c[1], c[2]), c[3], ("between the insets (%d, %d)"):format(c[1], c[2]))
end
-- Insets that cross draw no picture at all.
m.PictureLeft = 2500
app.pump()
check.eq(f:pixel(50, 30), FILL, "crossed insets draw nothing")
m.PictureLeft = 150

-- The cycle: one picture per tick, Picture2 empty shows Picture1.
m.Picture3 = blue
m.Interval = 1000   -- joins afresh: ticks come 900 ms apart from now
local seen = {}
for i = 1, 4 do
  app.advance(900)
  seen[i] = f:pixel(12, 12)
end
check.eq(table.concat(seen, ","), table.concat({RED, BLUE, RED, RED}, ","), "index 1 (empty: Picture1), 2, 0, 1")
-- Style 1 keeps Picture1 whatever the index.
m.Style = _MCapSPic
for i = 1, 3 do
  app.advance(900)
  check.eq(f:pixel(12, 12), RED, "static picture, tick " .. i)
end
-- Interval 0 stops the cycle; a negative one too, without an error.
m.Style = _MCapCPic
for _, stop in ipairs{0, -5} do
  m.Interval = stop
  local before = f:pixel(12, 12)
  app.advance(5000)
  check.eq(f:pixel(12, 12), before, "interval " .. stop .. " stops the cycle")
end

check.errorNumber(function() m.Picture2 = app.loadPicture(pictures.ico(check.scratch("icon.ico"), 16, 16, RED)) end, 380, "an icon is no bitmap")
check.errorNumber(function() m.FontStyle = 5 end, 380, "FontStyle 5")
check.errorNumber(function() m.Direction = 2 end, 380, "Direction 2")
m.Style = 7
check.eq(m.Style, 7, "Style is stored unchecked")
f:close()
