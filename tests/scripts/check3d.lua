-- The 3-D check box: Value's rules and errors, the box and caption as pixels with explicit colours
-- (box side, disabled caption, one-letter caption), PictureGreyed at design time, and a form that saves
-- and loads its check boxes.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local pictures = dofile(here .. "support/pictures.lua")

local FACE, BACK, RED, BLUE, BLACK = 0xC8C8C8, 0xFFFFFF, 0x0000FF, 0xFF0000, 0x000000
local f = app.form{name = "Checks", width = 6000, height = 3000}
-- 120 x 30 pixels at the form's corner.
local c = f:add("Kv3dCheck.Kv3dCheckCtrl.1", "C", {left = 0, top = 0, width = 1800, height = 450})
f:show()
c.FillColor, c.BackColor, c.BorderColor, c.TextColor = FACE, BACK, RED, BLACK
c.Font.Name = "DejaVu Sans"
c.Font.Size = 12

-- Value: 0 to 2, -1 reads as 1, and every set is a Click.
local clicks = 0
function C_Click() clicks = clicks + 1 end
check.eq(c.Value, 0, "a new box is unchecked")
check.eq(c.Caption, "C", "the caption starts as the control's name")
check.errorNumber(function() c.Value = 3 end, 380, "Value 3")
check.errorNumber(function() c.Value = -2 end, 380, "Value -2")
check.eq(clicks, 0, "refused values fire nothing")
c.Value = -1
check.eq(c.Value, 1, "-1 stores 1")
c.Value = 1
check.eq(clicks, 2, "one Click per set, changed or not")
c._Value = 2
check.eq(c.Value, 2, "_Value is Value")
check.errorNumber(function() c.BoxAlignment = 2 end, 380, "BoxAlignment 2")
check.errorNumber(function() c.DataStyle = 3 end, 380, "DataStyle 3")
check.eq(c.BoxAlignment, 0, "BoxAlignment kept")

-- A click toggles: grayed and checked become unchecked, unchecked becomes checked; one Click each.
-- While the button is held down the box's interior shows FillColor.
local log = {}
function C_MouseDown() log[#log + 1] = "down" end
function C_MouseUp() log[#log + 1] = "up" end
function C_Click() clicks = clicks + 1; log[#log + 1] = "click " .. c.Value end
c.Value = 2
clicks, log = 0, {}
app.mouse(c, "click", 60, 15)
check.eq(c.Value, 0, "a click on a grayed box unchecks it")
check.eq(table.concat(log, ","), "down,up,click 0", "events of one click")
app.mouse(c, "click", 60, 15)
check.eq(c.Value, 1, "a click on an unchecked box checks it")
check.eq(clicks, 2, "one Click per click")
app.mouse(c, "down", 60, 15)
check.eq(f:pixel(2 + 4, 9 + 6), FACE, "held down: the interior in FillColor")
app.mouse(c, "up", 60, 15)
check.eq(f:pixel(2 + 4, 9 + 6), BACK, "released: the interior in BackColor")
check.eq(c.Value, 0, "the release clicked")
app.mouse(c, "dblclick", 60, 15)
check.eq(c.Value, 0, "a double click is two clicks")
check.eq(clicks, 5, "two Clicks")
C_MouseDown, C_MouseUp = nil, nil
function C_Click() clicks = clicks + 1 end

-- The space bar and the caption's mnemonic (Alt + letter) are clicks: one toggle and one Click each;
-- KeyUp already sees the new value.
c.Caption = "&Roll"
c.Value = 0
clicks = 0
local seen
function C_KeyUp(code, shift) if code == 0x20 then seen = c.Value end end
app.focus(c)
app.key(c, "press", 0x20)
check.eq(c.Value, 1, "space checked the box")
check.eq(clicks, 1, "space: one Click")
check.eq(seen, 1, "KeyUp after the toggle")
app.key(c, "press", "R", 4)
check.eq(c.Value, 0, "Alt+R unchecked it")
check.eq(clicks, 2, "mnemonic: one Click")
app.key(c, "press", "X", 4)
check.eq(clicks, 2, "another letter does nothing")
c.Enabled = false
app.key(c, "press", "R", 4)
check.eq(c.Value, 0, "a disabled box ignores its mnemonic")
c.Enabled = true

-- Box at the left; the caption right of it. With BoxAlignment 1 the box goes right and the caption
-- takes the left.
local function inked(x0, x1)
  for y = 8, 22 do
    for x = x0, x1 do
      local p = f:pixel(x, y)
      if p ~= FACE then return true end
    end
  end
  return false
end
c.Caption = "WWWW"
c.Value = 1
app.pump()
check.eq(f:pixel(3, 12), RED, "box at the left: its inner line")
check.eq(inked(100, 119), false, "nothing at the right")
check.eq(inked(20, 40), true, "caption right of the box")
c.BoxAlignment = 1
app.pump()
check.eq(f:pixel(120 - 13 - 2 + 1, 12), RED, "box at the right: its inner line")
check.eq(inked(0, 12), true, "the caption starts at the left")
check.eq(inked(120 - 13 - 7, 120 - 13 - 3), false, "the caption gives up the box's width + 7")
c.BoxAlignment = 0

-- A one-letter caption is drawn too.
c.Caption = "W"
app.pump()
check.eq(inked(20, 40), true, "one letter drawn")

-- Disabled: the caption lowered in grey; no pixel of the text colour.
c.Caption = "WWWW"
c.TextColor = BLUE
app.pump()
local function count(color)
  local n = 0
  for y = 8, 22 do
    for x = 20, 70 do
      if f:pixel(x, y) == color then n = n + 1 end
    end
  end
  return n
end
check.eq(count(BLUE) > 0, true, "enabled: text in TextColor")
c.Enabled = false
app.pump()
check.eq(count(BLUE), 0, "disabled: no TextColor")
check.eq(count(0x808080) > 0, true, "disabled: grey text")
c.Enabled = true

-- PictureGreyed is PictureGrayed under another name; it cannot be read at design time.
local icon = app.loadPicture(pictures.bmp(check.scratch("g.bmp"), 4, 4, RED))
c.PictureGreyed = icon
check.eq(c.PictureGrayed.Type, 1, "set through the second name")
check.eq(c.PictureGreyed.Type, 1, "read at run time")

-- Save and load.
c.Value = 2
c.BoxSize = 15
c.BevelSize = 3
c.BevelStyle = 4
c.DataChecked = "yes"
c.DataStyle = 1
c.CheckBox2d = true
c.Multiline = true
local path = check.scratch("checks.frm")
f:save(path)
local text = io.open(path):read("a")
check.contains(text, "Begin Kv3dCheck.Kv3dCheckCtrl.1 C", "form text")
f:close()
local g = app.load(path)
local d = g:find("C")
for name, want in pairs{Value = 2, BoxSize = 15, BevelSize = 3, BevelStyle = 4, DataChecked = "yes", DataStyle = 1,
                        CheckBox2d = true, Multiline = true, FillColor = FACE, BackColor = BACK, BorderColor = RED,
                        TextColor = BLUE, Caption = "WWWW", AutoSize = true, WallPaper = 1} do
  check.eq(d[name], want, "loaded " .. name)
end
check.eq(d.PictureGrayed.Type, 1, "loaded PictureGrayed")
g.designMode = true
check.errorNumber(function() return d.PictureGreyed end, 393, "PictureGreyed read at design time")
d.PictureGreyed = icon -- setting stays allowed
g:close()

-- A form written by hand: stored values the setters would refuse load as the defaults, numbers the
-- form leaves out take the initial values (not 0), and a background picture sizes the box under
-- AutoSize (picture plus twice the bevel).
local hand = check.scratch("hand.frm")
local out = assert(io.open(hand, "w"))
out:write([[
VERSION 1.00
Begin Quillon.Form Hand
   Begin Kv3dCheck.Kv3dCheckCtrl.1 H
      Width = 1800
      Height = 450
      Value = 7
      BoxAlignment = 3
      DataStyle = 9
      BoxSize = -4
   End
   Begin KVDICE.KvdiceCtrl.1 D
      Top = 600
      Value = 9
   End
End
]])
out:close()
local h = app.load(hand)
local hb, hd = h:find("H"), h:find("D")
for name, want in pairs{Value = 0, BoxAlignment = 0, DataStyle = 0, BoxSize = 13, BackColor = 0x80000005,
                        LightColor = 0x80000014, TextColor = 0x80000012, WallPaper = 1, AutoSize = true,
                        FontTransparent = true} do
  check.eq(hb[name], want, "hand-written " .. name)
end
check.eq(hd.Value, 1, "a die stored with Value 9 shows 1")
h:show()
hb.BevelSize = 2
hb.Picture = app.loadPicture(pictures.bmp(check.scratch("wall.bmp"), 40, 20, RED))
app.pump()
check.eq(hb.Width, (40 + 4) * 15, "AutoSize: the picture's width plus the bevel")
check.eq(hb.Height, (20 + 4) * 15, "and its height")
h:close()
