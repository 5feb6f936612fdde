-- The die: Value's range and the disabled die, face pictures (bitmaps only, shown unrecoloured), the
-- recoloured built-in faces, the ground colour, AutoSize keeping 64 x 64 pixels, stretching without
-- it, and a form that saves and loads its dice.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local pictures = dofile(here .. "support/pictures.lua")

local RED, GREEN, BLUE, WHITE, GREY = 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0xC0C0C0
local f = app.form{name = "Dice", width = 6000, height = 3000}
local d = f:add("KVDICE.KvdiceCtrl.1", "D", {left = 0, top = 0, width = 960, height = 960})
f:show()

-- Value: 1 to 6; a disabled die ignores valid values but still refuses bad ones.
check.eq(d.Value, 1, "a new die shows 1")
check.errorNumber(function() d.Value = 0 end, 380, "Value 0")
check.errorNumber(function() d.Value = 7 end, 380, "Value 7")
d.Value = 5
check.eq(d.Value, 5, "Value 5")
d.Enabled = false
d.Value = 3
check.eq(d.Value, 5, "a disabled die keeps its value")
check.errorNumber(function() d.Value = 9 end, 380, "Value 9 while disabled")
d.Enabled = true

-- Built-in faces take the side colours by fill; FillColor is the ground.
d.TopSideColor = RED
d.FillColor = GREEN
for value = 1, 6 do
  d.Value = value
  app.pump()
  local what = "face " .. value
  check.eq(f:pixel(31, 4), RED, what .. ": top side red")
  check.eq(f:pixel(4, 19), WHITE, what .. ": left side white")
  check.eq(f:pixel(35, 43), WHITE, what .. ": right side white")
  for _, p in ipairs{{0, 0}, {63, 0}, {0, 63}, {63, 63}, {0, 48}} do
    check.eq(f:pixel(p[1], p[2]), GREEN, what .. (": ground at %d,%d"):format(p[1], p[2]))
  end
end
d.LeftSideColor = BLUE
d.RightSideColor = 0
app.pump()
check.eq(f:pixel(4, 19), BLUE, "left side blue")
check.eq(f:pixel(35, 43), WHITE, "a side colour of 0 leaves the side as drawn")
-- FillColor 0 takes the container's back colour (the form's button face).
d.FillColor = 0
app.pump()
check.eq(f:pixel(0, 0), GREY, "FillColor 0: the ambient back colour")
d.FillColor = GREEN

-- Face pictures: icons are refused; a bitmap is shown at its own size on FillColor, unrecoloured.
local icon = app.loadPicture(pictures.ico(check.scratch("blue.ico"), 16, 16, BLUE))
check.errorNumber(function() d.Picture2 = icon end, 380, "an icon as a face")
local face = app.loadPicture(pictures.bmp(check.scratch("white.bmp"), 20, 10, WHITE))
d.Picture2 = face
d.Value = 2
app.pump()
check.eq(f:pixel(0, 0), WHITE, "the bitmap at the top left, not recoloured")
check.eq(f:pixel(19, 9), WHITE, "its last pixel")
check.eq(f:pixel(20, 9), GREEN, "FillColor beside it")
check.eq(f:pixel(5, 10), GREEN, "FillColor below it")
-- Without AutoSize the bitmap is stretched over the whole die.
d.AutoSize = false
app.pump()
check.eq(f:pixel(63, 63), WHITE, "stretched over the square")
d.AutoSize = true

-- AutoSize brings the control back to 64 x 64 pixels after any resize and draws it each time.
d.Value = 1
d.Width, d.Height = 1500, 600
app.pump()
check.eq(d.Width, 960, "width back to 64 pixels")
check.eq(d.Height, 960, "height back to 64 pixels")
check.eq(f:pixel(31, 4), RED, "drawn after the resize")
-- Without AutoSize the die is stretched to the control.
d.AutoSize = false
d.Width, d.Height = 1920, 1920
app.pump()
check.eq(d.Width, 1920, "AutoSize off keeps the size")
check.eq(f:pixel(62, 8), RED, "top side at twice the size")
check.eq(f:pixel(126, 126), GREEN, "ground at the far corner")
d.AutoSize = true

-- Save and load: values, colours, the replaced face and its flag.
d.Value = 2
d.TopSideColor = BLUE
local path = check.scratch("dice.frm")
f:save(path)
f:close()
local g = app.load(path)
local e = g:find("D")
g:show()
check.eq(e.Value, 2, "Value loaded")
check.eq(e.TopSideColor, BLUE, "TopSideColor loaded")
check.eq(e.LeftSideColor, BLUE, "LeftSideColor loaded")
check.eq(e.RightSideColor, 0, "RightSideColor loaded")
check.eq(e.FillColor, GREEN, "FillColor loaded")
check.eq(g:pixel(0, 0), WHITE, "face 2 is still the host bitmap, unrecoloured")
e.Value = 3
app.pump()
check.eq(g:pixel(31, 4), BLUE, "face 3 is still built in and recoloured")
g:close()
