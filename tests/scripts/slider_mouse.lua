-- The 2-D slider under the mouse and on screen: page clicks (clamped), MouseAction 2 and 1, a drag past
-- the edge, snapping with pictures of known size, a slider as tall as its button, the ground from the
-- form's colour answer and the button over its mask.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")
local pictures = dofile(arg[0]:match("^(.*/)") .. "support/pictures.lua")

local f = app.form{name = "Mouse", width = 4500, height = 3000}
f.BackColor = 0x00FF00
-- 100 x 80 pixels with the built-in 16 x 16 button: travel 84 across, 64 down.
local s = f:add("ZB2SLID.ZB2SlidCtrl.1", "Pad", {left = 150, top = 150, width = 1500, height = 1200})
f:show()
local changes = 0
function Pad_Change() changes = changes + 1 end

-- The ground outside the slide area is the form's colour, answered to the colour message; the
-- button's middle shows the button, its corner (black in the mask's white) shows the slide.
check.eq(f:pixel(10 + 50, 10 + 2), 0x00FF00, "ground above the slide area")
check.eq(f:pixel(10 + 98, 10 + 40), 0x00FF00, "ground right of the slide area")
check.eq(f:pixel(10 + 8, 10 + 8) ~= 0x00FF00 and f:pixel(10 + 8, 10 + 8) ~= 0, true, "the knob")
check.eq(f:pixel(10 + 15, 10 + 15) ~= 0, true, "no black corner: the slide shows through the mask")
f.BackColor = 0x0000FF
check.eq(f:pixel(10 + 50, 10 + 2), 0x0000FF, "the ground follows the form's colour")

-- Page clicks: towards the click by the large steps, clamped into the ranges (no error near 0).
s.XValue, s.YValue = 50, 50 -- the button at (42, 32)
local pages = {
  {{90, 70}, 60, 60, 1}, -- lower right: both up, one Change
  {{5, 40}, 50, 60, 1},
  {{45, 2}, 50, 50, 1},
}
for i, c in ipairs(pages) do
  changes = 0
  app.mouse(s, "click", c[1][1], c[1][2])
  check.eq(s.XValue, c[2], "page " .. i .. " XValue")
  check.eq(s.YValue, c[3], "page " .. i .. " YValue")
  check.eq(changes, c[4], "page " .. i .. " Change count")
end
s.XLargeDown, s.YLargeDown = 30, 30
s.XValue, s.YValue = 90, 5
app.mouse(s, "click", 2, 70)
check.eq(s.XValue, 60, "paged left and down")
check.eq(s.YValue, 15, "down by YLargeUp")
s.XValue, s.YValue = 20, 20
app.mouse(s, "click", 1, 1)
check.eq(s.XValue, 0, "a page below 0 stops at XMin")
check.eq(s.YValue, 0, "and at YMin")

-- MouseAction 2 does nothing; 1 puts the button's centre on the click, snapped to its values.
s.MouseAction = 2
app.mouse(s, "click", 90, 70)
check.eq(s.XValue, 0, "MouseAction 2 leaves XValue")
s.MouseAction = 1
app.mouse(s, "click", 60, 40)
check.eq(s.XValue, 61, "MouseAction 1: x from the position 52 of 84")
check.eq(s.YValue, 50, "MouseAction 1: y from the position 32 of 64")
s.MouseAction = 0

-- A drag past the right edge stops the button at the edge with XValue at XMax.
s.XValue, s.YValue = 0, 0
changes = 0
app.mouse(s, "down", 8, 8)
app.mouse(s, "move", 500, 8)
check.eq(s.XValue, 100, "dragged past the edge")
app.mouse(s, "up", 500, 8)
check.eq(s.YValue, 0, "YValue stayed")
check.eq(changes, 1, "one Change for the drag")
check.eq(f:pixel(10 + 84 + 8, 10 + 8) ~= 0x0000FF, true, "the button at the right edge")

-- Pictures of known size: a 20 x 20 button on a control 70 pixels wide is 50 pixels of travel.
f.BackColor = 0x00FF00
local dir = check.scratch("")
local button = app.loadPicture(pictures.bmp(dir .. "button.bmp", 20, 20, 0x0000FF))
local mask = app.loadPicture(pictures.bmp(dir .. "mask.bmp", 20, 20, 0))
local slide = app.loadPicture(pictures.bmp(dir .. "slide.bmp", 8, 8, 0x808080))
local t = f:add("ZB2SLID.ZB2SlidCtrl.1", "Snap", {left = 1800, top = 150, width = 1050, height = 600})
t.PictureButton, t.PictureMask, t.PictureSlide = button, mask, slide
local function buttonLeft()
  for x = 0, 69 do
    if f:pixel(120 + x, 10 + 10) == 0x0000FF then return x end
  end
end
local snaps = {
  {max = 100, to = 25, value = 50, left = 25},
  {max = 10, to = 27, value = 5, left = 25},   -- snapped back to where 5 of 10 lies
  {max = 10, to = 33, value = 6, left = 30},
  {max = 100, to = 80, value = 100, left = 50}, -- past the end
}
for i, c in ipairs(snaps) do
  t.XValue = 0
  t.XMax = c.max
  app.advance(1000) -- a press apart from the last one, not a double click
  app.mouse(t, "down", 10, 10)
  app.mouse(t, "move", c.to + 10, 10)
  app.mouse(t, "up", c.to + 10, 10)
  check.eq(t.XValue, c.value, "snap " .. i .. " value")
  check.eq(buttonLeft(), c.left, "snap " .. i .. " button's place")
end

-- As tall as its button: it moves only across; YValue stays at YMin and the button follows XValue.
local flat = f:add("ZB2SLID.ZB2SlidCtrl.1", "Flat", {left = 1800, top = 1200, width = 1050, height = 300})
flat.PictureButton, flat.PictureMask, flat.PictureSlide = button, mask, slide
app.mouse(flat, "down", 10, 10)
app.mouse(flat, "move", 35, 40)
app.mouse(flat, "up", 35, 40)
check.eq(flat.XValue, 50, "the flat slider moves across")
check.eq(flat.YValue, 0, "and YValue stays at YMin")
flat.XValue = 100
check.eq(f:pixel(120 + 55, 80 + 10), 0x0000FF, "the button follows XValue")
f:close()

-- BitBlt wallpaper with Autosize: the control takes the slide's size plus a button's, once.
local g = app.form{name = "Grow", width = 3000, height = 3000}
local a = g:add("ZB2SLID.ZB2SlidCtrl.1", "Grown", {left = 0, top = 0, width = 1500, height = 1500})
a.PictureButton, a.PictureMask = button, mask
a.PictureSlide = app.loadPicture(pictures.bmp(dir .. "wide.bmp", 40, 10, 0x808080))
a.WallPaper = 1
g:show()
check.eq(a.Width, (40 + 20) * 15, "Autosize: the slide's width and a button's")
check.eq(a.Height, (10 + 20) * 15, "Autosize: the slide's height and a button's")
a.Width, a.Height = 1500, 1500
g:pixel(0, 0)
check.eq(a.Width, 1500, "only once")
g:close()

-- A Change handler that closes the form in the middle of a drag: the slider stops at once.
local h = app.form{name = "Gone", width = 3000, height = 3000}
local k = h:add("ZB2SLID.ZB2SlidCtrl.1", "Kill", {left = 0, top = 0, width = 1500, height = 1500})
h:show()
local closed = 0
function Kill_Change() closed = closed + 1; h:close() end
app.mouse(k, "down", 8, 8)
app.mouse(k, "move", 60, 8)
check.eq(closed, 1, "the form closed from Change while dragging")
