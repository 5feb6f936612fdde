-- The odd picture and the network control in a real X11 window: the picture's shape shows over the
-- form and takes clicks only on itself, and the network control stays out of sight at run time.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "../scripts/support/check.lua")
local pictures = dofile(here .. "../scripts/support/pictures.lua")
check.eq(app.headless, false, "a display was given")
local RED, GREEN, BLACK, WHITE = 0x0000FF, 0x00FF00, 0x000000, 0xFFFFFF
local left = function(x) return x < 10 end
local picture = app.loadPicture(pictures.bmpOf(check.scratch("half.bmp"), 20, 20, function(x) return left(x) and RED or BLACK end))
local mask = app.loadPicture(pictures.bmpOf(check.scratch("halfmask.bmp"), 20, 20, function(x) return left(x) and BLACK or WHITE end))

local f = app.form{name = "X", width = 3600, height = 1800}
f.BackColor = GREEN
local o = f:add("KVODDPIC.KvoddpicCtrl.1", "Odd", {left = 0, top = 0, width = 600, height = 600})
local n = f:add("KVNET.KvnetCtrl.1", "Net", {left = 1200, top = 0, width = 480, height = 480})
o.UseBitBlt = true
o.Picture, o.PictureMask = picture, mask
f:show()
app.pump()
check.eq(f:pixel(5, 5), RED, "the picture where the mask is black")
check.eq(f:pixel(15, 5), GREEN, "the form where it is white")
-- Whatever the server's resolution, the network control lies between 1200 and 1680 twips: the form
-- shows there, from the odd picture's end (600 twips) to well past the control.
local shown = true
for x = 70, 200 do shown = shown and f:pixel(x, 4) == GREEN end
check.eq(shown, true, "no network face at run time")
local clicks = 0
function Odd_Click() clicks = clicks + 1 end
app.mouse(o, "click", 5, 5)
app.mouse(o, "click", 15, 5)
check.eq(clicks, 1, "only the click on the shape reaches the control")
f:close()
