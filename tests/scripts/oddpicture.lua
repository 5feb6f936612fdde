-- The odd picture on a form of known colour: the mask ANDed and the picture XORed over what lies
-- behind, 1:1 or stretched, a one-bit mask, a mask smaller than the picture, Autosize's slack,
-- captions, design time, clicks inside and outside the shape, and a save and load with both pictures.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local pictures = dofile(here .. "support/pictures.lua")

local RED, GREEN, BLUE, BLACK, WHITE = 0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0xFFFFFF
local TW = 15 -- twips per pixel

-- 20 x 20: the picture is red on its left half and black on its right; the mask black on the left.
local left = function(x) return x < 10 end
local picture = app.loadPicture(pictures.bmpOf(check.scratch("half.bmp"), 20, 20, function(x) return left(x) and RED or BLACK end))
local mask = app.loadPicture(pictures.bmpOf(check.scratch("halfmask.bmp"), 20, 20, function(x) return left(x) and BLACK or WHITE end))
local monoMask = app.loadPicture(pictures.mono(check.scratch("halfmask1.bmp"), 20, 20, left))
-- A mask of only 10 x 10, all black: beyond it counts as white.
local smallMask = app.loadPicture(pictures.bmpOf(check.scratch("small.bmp"), 10, 10, function() return BLACK end))

local f = app.form{name = "Odd", width = 6000, height = 3000}
f.BackColor = GREEN
-- Controls are placed before the form first shows: each lies in a column of its own.
local function place(name, column, w, h)
  return f:add("KVODDPIC.KvoddpicCtrl.1", name, {left = column * 60 * TW, top = 0, width = w * TW, height = h * TW})
end
local masked = place("Masked", 0, 20, 20)
local bare = place("Bare", 1, 20, 20)
local stretched = place("Stretched", 2, 40, 40)
local mono = place("Mono", 3, 20, 20)
local small = place("Small", 4, 20, 20)
local empty = place("Empty", 5, 20, 20)
masked.Picture, masked.PictureMask = picture, mask
bare.Picture = picture
stretched.Picture, stretched.PictureMask = picture, mask
mono.Picture, mono.PictureMask = picture, monoMask
small.Picture, small.PictureMask = picture, smallMask
f:show()

local function at(c, x, y) return f:pixel(c.Left // TW + x, c.Top // TW + y) end

check.eq(at(masked, 5, 5), RED, "masked: the picture where the mask is black")
check.eq(at(masked, 15, 5), GREEN, "masked: the form where the mask is white")
check.eq(at(mono, 5, 5), RED, "one-bit mask: the picture")
check.eq(at(mono, 15, 5), GREEN, "one-bit mask: the form")
check.eq(at(small, 5, 5), RED, "inside a small mask")
check.eq(at(small, 5, 15), GREEN, "below a small mask: white, the black picture XORs nothing")
-- Without a mask the picture is XORed over the form: black leaves it, red changes it.
check.eq(at(bare, 15, 5), GREEN, "no mask: black leaves the form")
check.eq(at(bare, 5, 5), GREEN ~ RED, "no mask: red XORed over the form")
bare:Refresh()
bare:Refresh()
app.pump()
check.eq(at(bare, 5, 5), GREEN ~ RED, "two Refresh calls still XOR over the form, not over the last picture")
-- Stretched from 20 x 20 to 40 x 40, then 1:1.
check.eq(at(stretched, 15, 5), RED, "stretched: the red half covers 20 pixels")
check.eq(at(stretched, 25, 5), GREEN, "stretched: the mask's white half")
stretched.UseBitBlt = true
app.pump()
check.eq(at(stretched, 5, 5), RED, "1:1: red at the top left")
check.eq(at(stretched, 15, 5), GREEN, "1:1: the picture's black half")
check.eq(at(stretched, 30, 30), GREEN, "1:1: beyond the picture")
check.eq(stretched.Width, 40 * TW, "UseBitBlt keeps the size")
-- An empty control covers nothing.
for _, p in ipairs{{0, 0}, {10, 10}, {19, 19}} do
  check.eq(at(empty, p[1], p[2]), GREEN, ("an empty control at %d,%d"):format(p[1], p[2]))
end

-- Autosize: 3 pixels off keeps the size, 4 snaps to the picture.
masked.Autosize = true
masked.Width = 23 * TW
app.pump()
check.eq(masked.Width, 23 * TW, "3 pixels wider keeps its size")
masked.Width = 24 * TW
app.pump()
check.eq(masked.Width, 20 * TW, "4 pixels wider snaps to the picture")
masked.Height = 25 * TW
app.pump()
check.eq(masked.Height, 20 * TW, "5 pixels higher snaps too")
masked.Autosize = false

-- Captions: pixels of a colour counted across the middle rows of a control, where a centred one-line
-- caption lies (every read captures the form, so only these rows are read).
-- Text is smoothed, so "text" is any pixel that is none of the colours around it.
local function count(c, match, w, h)
  local n = 0
  for y = h // 2 - 3, h // 2 + 3 do
    for x = 2, w - 3 do -- clear of a focus rectangle on the edges
      if match(at(c, x, y)) then n = n + 1 end
    end
  end
  return n
end
local function is(color) return function(p) return p == color end end
local function noneOf(a, b) return function(p) return p ~= a and p ~= b end end
empty.Width, empty.Height = 50 * TW, 30 * TW
empty.TextColor = BLUE
empty.FontTransparent = true
for _, case in ipairs{{"", false}, {"W", false}, {"WW", true}} do
  empty.Caption = case[1]
  app.pump()
  check.eq(count(empty, noneOf(GREEN, GREEN), 50, 30) > 0, case[2], ("caption %q drawn"):format(case[1]))
end
-- Opaque text sits on the container's back colour; transparent text leaves the picture around it.
local full = app.loadPicture(pictures.bmp(check.scratch("red.bmp"), 40, 40, RED))
local allMask = app.loadPicture(pictures.bmp(check.scratch("black.bmp"), 40, 40, BLACK))
stretched.UseBitBlt = false
stretched.Picture, stretched.PictureMask = full, allMask
stretched.TextColor = BLUE
stretched.Caption = "WW"
stretched.FontTransparent = true
app.pump()
check.eq(count(stretched, is(GREEN), 40, 40), 0, "transparent caption: no back colour")
check.eq(count(stretched, noneOf(RED, GREEN), 40, 40) > 0, true, "transparent caption: the text")
stretched.FontTransparent = false
app.pump()
check.eq(count(stretched, is(GREEN), 40, 40) > 0, true, "opaque caption: on the ambient back colour")
check.eq(count(stretched, noneOf(RED, GREEN), 40, 40) > 0, true, "opaque caption: the text")
check.eq(at(stretched, 0, 0), RED, "the picture outside the text box")
check.errorNumber(function() stretched.FontStyle = 5 end, 380, "FontStyle 5")
check.errorNumber(function() stretched.FontStyle = -1 end, 380, "FontStyle -1")

-- Clicks: on the shape they reach the control, beside it what lies beneath.
local clicks = {}
function Masked_Click() clicks[#clicks + 1] = "Masked" end
function Under_Click() clicks[#clicks + 1] = "Under" end
local g = app.form{name = "Shape", width = 3000, height = 3000}
g.BackColor = GREEN
local under = g:add("KVODDPIC.KvoddpicCtrl.1", "Under", {left = 0, top = 0, width = 20 * TW, height = 20 * TW})
local top = g:add("KVODDPIC.KvoddpicCtrl.1", "Masked", {left = 0, top = 0, width = 20 * TW, height = 20 * TW})
top.Picture, top.PictureMask = picture, mask
g:show()
app.mouse(top, "click", 5, 5)
app.mouse(top, "click", 15, 5)
check.eq(table.concat(clicks, ","), "Masked,Under", "a click on the shape, then one beside it")

-- Design time: an empty caption shows the control's name, and a focus rectangle marks the control.
f.designMode = true
empty.Caption = ""
app.pump()
check.eq(count(empty, noneOf(GREEN, GREEN), 50, 30) > 0, true, "the display name at design time")
check.eq(at(empty, 0, 0) ~= GREEN or at(empty, 1, 0) ~= GREEN, true, "a focus rectangle on the edge")
f.designMode = false

-- Save and load: both pictures and the settings come back.
small.UseBitBlt, small.FontStyle, small.Caption = true, 3, "Hi"
local path = check.scratch("odd.frm")
f:save(path)
f:close()
g:close()
local h = app.load(path)
local again = h:find("Small")
h:show()
check.eq(again.UseBitBlt, true, "UseBitBlt loaded")
check.eq(again.FontStyle, 3, "FontStyle loaded")
check.eq(again.Caption, "Hi", "Caption loaded")
check.eq(h:pixel(again.Left // TW + 1, 1), RED, "the picture loaded")
check.eq(h:pixel(again.Left // TW + 1, 16), GREEN, "the mask loaded")
