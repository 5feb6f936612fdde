-- An animate control loaded from a form file: stored values the setters would refuse come back in
-- range (the frame count before the table is made, then Max, Min and Value), a stored Play runs once
-- the window exists, and what it saves loads again the same.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local path = check.scratch("stored.frm")
local out = assert(io.open(path, "w"))
out:write([[
VERSION 1.00
Begin Quillon.Form Stored
   Caption = "Stored"
   ClientWidth = 3000
   ClientHeight = 1500
   Begin KvAnimat.KvAnimateCtrl.1 A
      Left = 0
      Top = 0
      Width = 1500
      Height = 750
      Caption = "A"
      Value = 7000
      Min = -3
      Max = 20000
      Pictures = 9000
      Play = 1
      Interval = 500
      AutoRepeat = -1
      Alignment = 1
      MultiLine = -1
      WindowState = 4
      ColorDepth = 1
      Style = -2
      PictureLeft = -32768
      CaptionRight = 32767
   End
End
]])
out:close()

local f = app.load(path)
local a = f:find("A")
check.eq(a.Pictures, 5000, "frame count clamped to 5000")
check.eq(a.Max, 5000, "Max within the count")
check.eq(a.Min, 0, "Min not negative")
check.eq(a.Value, 5000, "Value within Min..Max")
check.eq(a.WindowState, 1, "WindowState clamped")
check.eq(a.Style, 0, "Style not negative")
check.eq(a:get("Picture", 5000).Width, 0, "the table reaches the loaded count")

-- The stored Play runs: the first tick passes Max and AutoRepeat starts again from Min.
local ends = 0
function A_PlayEnd() ends = ends + 1 end
f:show()
app.advance(450)
check.eq(ends, 1, "the loaded animation ticks")
check.eq(a.Value, 0, "on from Min")
check.eq(a.Play, 1, "and plays on")

-- Insets far outside the control draw nothing and break nothing.
check.eq(f:pixel(50, 25) >= 0, true, "drawn")

a.Play = 0
local again = check.scratch("again.frm")
f:save(again)
f:close()
local g = app.load(again)
local b = g:find("A")
for name, want in pairs{Pictures = 5000, Max = 5000, Interval = 500, AutoRepeat = true, Alignment = 1, MultiLine = true,
                        ColorDepth = 1, WindowState = 1, PictureLeft = -32768, CaptionRight = 32767, Play = 0} do
  check.eq(b[name], want, "saved and loaded " .. name)
end
g:close()
