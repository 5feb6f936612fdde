-- The directory list saved and loaded: every persisted property round trips, in exchange order; the
-- loaded control builds its list on the stored Path; a stored Path that is gone still shows its
-- chain; design mode refuses the run-time reads and paints the lines in FillColor with a frame.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local fixture = dofile(here .. "support/dirlist_fixture.lua")
local root = fixture.make(check.scratch("dirs"))
local beta = root .. "/tree/alpha/beta"

local f = app.form{name = "Saved", width = 6000, height = 4000}
local d = f:add("KVGDIR.Kv3dDirCtrl.1", "Dirs", {left = 0, top = 0, width = 4000, height = 3000})
f:show()
d.Path = beta
local set = {
  BevelStyleInner = 2, BevelSizeInner = 3, BorderType = 4, BorderColor = 0x00112233, Case = 2, DividerStyle = 3,
  FillColor = 0x00E0FFFF, FontStyle = 1, LightColor = 0x00FEFEFE, MultiSelect = 1, PictureHeight = 20,
  PictureWidth = 18, ScrollBars = 3, ShadowColor = 0x00404040, WallPaper = 2, TextColor = 0x00800000,
  DefaultPics = false, FocusColor = 0x000000FF, HighColor = 0x0000FFFF, Transparent = true,
  TransparentColor = 0x00FF00FF, MousePointer = 2, Caption = "Where", Screenupdate = false,
}
-- DefaultPics first: setting it True would put the picture size back.
d.DefaultPics = false
for name, v in pairs(set) do d[name] = v end
local path = check.scratch("saved.frm")
f:save(path)
local text = io.open(path):read("a")
for _, line in ipairs{"Begin KVGDIR.Kv3dDirCtrl.1 Dirs", "Case = 2", "BorderType = 4", "DefaultPics = 0",
                      "Path = \"" .. fixture.dos(beta) .. "\"", "ScreenUpdate = 0", "Caption = \"Where\""} do
  check.contains(text, line, "form text")
end
f:close()

local g = app.load(path)
local e = g:find("Dirs")
for name, v in pairs(set) do check.eq(e[name], v, "loaded " .. name) end
check.eq(e.Path, fixture.dos(beta), "loaded Path")
check.eq(e:get("List", e.ListCount - 1), "SYSTEM32", "the loaded list is built, in upper case")
g:close()

-- Properties are written in their exchange order; the caption defaults to the control's name.
local h = app.form{name = "Plain", width = 3000, height = 2000}
local p = h:add("KVGDIR.Kv3dDirCtrl.1", "Plain1", {left = 0, top = 0, width = 2000, height = 1500})
p.Path = beta
check.eq(p.Caption, "Plain1", "Caption defaults to the name")
check.eq(p.DefaultPics, true, "DefaultPics default")
check.eq(p.BorderType, 1, "BorderType default")
check.eq(p.BackColor, p.FillColor, "the back colour starts as FillColor")
local plain = check.scratch("plain.frm")
h:save(plain)
local plainText = io.open(plain):read("a")
local order = {"BevelStyleInner", "BevelSizeInner", "BorderType", "BorderColor", "Case", "DividerStyle", "FillColor",
               "FontStyle", "LightColor", "MultiSelect", "PictureHeight", "PictureWidth", "ScrollBars", "ShadowColor",
               "WallPaper", "TextColor", "DefaultPics", "Path", "FocusColor", "HighColor", "Transparent",
               "TransparentColor", "MousePointer", "MouseIcon", "ScreenUpdate"}
local last = 0
for _, name in ipairs(order) do
  local at = plainText:find("\n%s*" .. name .. " = ")
  check.eq(at ~= nil and at > last, true, name .. " in exchange order")
  last = at
end
h:close()

-- A stored Path that no longer exists: the chain still shows, nothing below it.
local gone = root .. "/tree/alpha/gone"
os.execute("mkdir -p '" .. gone .. "/sub'")
local k = app.form{name = "Gone", width = 3000, height = 2000}
local q = k:add("KVGDIR.Kv3dDirCtrl.1", "Gone1", {left = 0, top = 0, width = 2000, height = 1500})
q.Path = gone
local gonePath = check.scratch("gone.frm")
k:save(gonePath)
k:close()
os.execute("rm -rf '" .. gone .. "'")
local kk = app.load(gonePath)
local qq = kk:find("Gone1")
check.eq(qq.Path, fixture.dos(gone), "the stored Path is kept")
check.eq(qq:get("List", qq.ListCount - 1), "gone", "chain lines only")
check.eq(qq.ListIndex, qq.ListCount - 1, "the missing folder is the current line")
kk:close()

-- Design mode: the list box paints the lines on FillColor, a frame in BorderColor around them.
local designed = app.form{name = "Designed", width = 4000, height = 3000}
local designer = app.designer(designed)
local name = designer:draw("KVGDIR.Kv3dDirCtrl.1", 0, 0, 3000, 2400)
local c = designed:find(name)
c.FillColor, c.BorderColor, c.BorderType = 0x00E0E0E0, 0x000000FF, 0
for _, prop in ipairs{"ListCount", "ListIndex", "FoundIndex", "Screenupdate"} do
  check.errorNumber(function() return c[prop] end, 394, prop .. " is a run-time read")
end
check.eq(c.Path ~= "", true, "Path reads at design time")
designed:show()
app.pump()
check.eq(designed:pixel(c.Left // 15 + 150, c.Top // 15 + 5), 0x00E0E0E0, "design mode: FillColor")
c.BorderType = 1
app.pump()
local framed = false
for x = c.Left // 15, c.Left // 15 + 4 do
  if designed:pixel(x, c.Top // 15 + 60) == 0x000000FF then framed = true end
end
check.eq(framed, true, "design mode: a frame in BorderColor")
designed:close()
