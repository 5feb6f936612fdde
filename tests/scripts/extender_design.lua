-- The extender at design time and on disk: drawn like the tip, its width following the caption, font
-- reads refused, the names it saves under, and new-control colours against the stored defaults.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")
local work = arg[1]

local f = app.form{name = "Design", width = 6000, height = 3000}
f.designMode = true
-- 100 x 20 pixels at (10, 10).
local t = f:add("ZBEXT.ZbExtCtrl.1", "Tip", {left = 150, top = 150, width = 1500, height = 300})
f:show()
app.pump()

-- A new control starts with the tooltip colours and its class name as caption.
check.eq(t.FillColor, 0x80000018, "new FillColor")
check.eq(t.TextColor, 0x80000017, "new TextColor")
check.eq(t.Caption, "ZbExtender", "new Caption")
check.eq(f:pixel(105, 25), 0xE1FFFF, "drawn at design time in the tooltip background")

-- The width follows the caption (text + 2 pixels); the height stays the developer's.
t.Caption = "A much longer caption than before"
local wide = t.Width
check.eq(wide > 1500, true, "wider for a longer caption")
check.eq(t.Height, 300, "height kept")
t.BorderStyle = zbSingleLineBorder
check.eq(t.Width, wide, "2 pixels more for a border: within the 4-pixel slack, no resize")
t.BevelSize = 3
check.eq(t.Width, wide + 8 * 15, "two bevels and the border wider")
t.Caption = "Short"
check.eq(t.Width < wide, true, "narrower again")

check.errorNumber(function() return t.FontName end, 393, "FontName read at design time")
check.errorNumber(function() return t.FontBold end, 393, "FontBold read at design time")
t.FontBold = true -- writing is allowed

-- Saved under OffsetTop / OffsetLeft; the picture is not saved; the caption once.
t.TipOffsetTop, t.TipOffsetLeft = 7, -3
t.Picture = app.loadPicture()
local path = work .. "/design.frm"
f:save(path)
local text = io.open(path):read("a")
check.contains(text, "OffsetTop = 7", "OffsetTop saved")
check.contains(text, "OffsetLeft = -3", "OffsetLeft saved")
check.eq(text:find("TipOffset", 1, true), nil, "no TipOffset names in the file")
check.eq(text:find("Picture", 1, true), nil, "no Picture in the file")
local _, captions = text:gsub("\n%s*Caption = \"Short\"", "")
check.eq(captions, 1, "Caption saved once")
f:close()

-- A stored control without colours reads the plain face colours, not the new-control ones.
local stripped = text:gsub("\n%s*FillColor = [^\n]*", ""):gsub("\n%s*TextColor = [^\n]*", "")
local bare = work .. "/bare.frm"
local out = io.open(bare, "w")
out:write(stripped)
out:close()
local g = app.load(bare)
local t2 = g:find("Tip")
check.eq(t2.FillColor, 0x8000000F, "stored default FillColor")
check.eq(t2.TextColor, 0x80000008, "stored default TextColor")
check.eq(t2.TipOffsetTop, 7, "TipOffsetTop loaded")
check.eq(t2.TipOffsetLeft, -3, "TipOffsetLeft loaded")
check.eq(t2.Caption, "Short", "Caption loaded")
g:close()
