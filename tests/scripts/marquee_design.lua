-- The marquee at design time and on disk: the rectangles outlined, a right-button drag that moves
-- an inset, and a save and load that brings every property back.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local pictures = dofile(here .. "support/pictures.lua")

local BLACK, FILL = 0, 0x00FFFF
local f = app.form{name = "Design", width = 3000, height = 1500}
-- 100 x 50 pixels. Picture rectangle (default insets 105, 315, 315, 450 twips): (21, 7) to (79, 20).
local m = f:add("KVMQ200.KvMarqueeCtrl.1", "M", {left = 0, top = 0, width = 1500, height = 750})
m.Caption = ""
m.OuterFillColor = FILL
f:show()
check.eq(f:pixel(21, 7), FILL, "no outlines at run time")

f.designMode = true
app.pump()
for _, c in ipairs{{21, 7, BLACK}, {78, 7, BLACK}, {21, 19, BLACK}, {78, 19, BLACK}, {50, 7, BLACK}, {22, 8, FILL}, {79, 12, FILL}} do
  check.eq(f:pixel(c[1], c[2]), c[3], ("picture outline (%d, %d)"):format(c[1], c[2]))
end

-- Drag the right edge 10 pixels further right: PictureRight becomes 11 pixels, 165 twips.
app.mouse(m, "down", 79, 12, "right")
app.mouse(m, "move", 89, 12, "right")
app.mouse(m, "up", 89, 12, "right")
check.eq(m.PictureRight, 165, "the dragged edge is written back")
check.eq(m.PictureLeft, 315, "the other edges keep their insets")
check.eq(f.dirty, true, "the form is modified")
app.pump()
check.eq(f:pixel(88, 12), BLACK, "the outline follows the new inset")
check.eq(f:pixel(78, 12), FILL, "and has left the old one")

-- Dragging inside moves the whole rectangle; a second right press ends a drag as well.
app.mouse(m, "down", 50, 12, "right")
app.mouse(m, "move", 45, 14, "right")
app.mouse(m, "down", 45, 14, "right")
check.eq(m.PictureLeft, 16 * 15, "moved left by 5")
check.eq(m.PictureTop, 9 * 15, "moved down by 2")
check.eq(m.PictureRight, 16 * 15, "right edge moved with it")
app.mouse(m, "up", 45, 14, "right")

-- Save and load: everything comes back, insets through their setters.
f.designMode = false
local red = app.loadPicture(pictures.bmp(check.scratch("red.bmp"), 8, 8, 0x0000FF))
m.Picture2 = red
m.Autosize = false
m.FontTransparent = false
m.Style = _SCapSPic
m.Direction = kvDirectionBackwards
m.FontStyle = kvFontStyleLowered
m.Interval = 250
m.TextColor = 0x123456
m.CaptionLeft = 150
m.Caption = "News"
local path = check.scratch("marquee.frm")
f:save(path)
f:close()

local g = app.load(path)
local n = g:find("M")
for name, want in pairs{Autosize = false, FontTransparent = false, Style = _SCapSPic, Direction = 1, FontStyle = 3,
                        Interval = 250, TextColor = 0x123456, CaptionLeft = 150, PictureRight = 240, PictureTop = 135,
                        OuterFillColor = FILL, Caption = "News"} do
  check.eq(n[name], want, "loaded " .. name)
end
check.eq(n.Picture2.Width > 0, true, "Picture2 came back")
check.eq(n.Picture3.Width, 0, "an empty picture reads as an empty picture object")
g:close()
