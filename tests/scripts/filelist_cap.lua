-- The file list holds as many lines as its 16-bit index reaches: 32767 files fill it, one more is
-- refused with error 7 before anything changes (the old Path and its list stay).
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local fixture = dofile(here .. "support/filelist_fixture.lua")
local small = fixture.make(check.scratch("small"))
local big = check.scratch("big")
assert(os.execute("rm -rf '" .. big .. "' && mkdir -p '" .. big .. "' && cd '" .. big ..
                  "' && seq -f 'f%05g.dat' 1 32767 | xargs touch"))

local f = app.form{name = "Cap", width = 6000, height = 4000}
local l = f:add("KVFL200.KvFileListCtrl.1", "List1", {left = 0, top = 0, width = 5500, height = 3500})
f:show()
l.Drive = false
l.Dir = false
l.Sorted = 2
l.Path = big
check.eq(l.ListCount, 32767, "32767 lines fill the list")
check.eq(l:get("FileName", 32766), "f32767.dat", "the last line")

l.Path = small
local before = l.ListCount
assert(os.execute("touch '" .. big .. "/f32768.dat'"))
check.errorNumber(function() l.Path = big end, 7, "32768 lines")
check.eq(l.Path:sub(-5), "small", "the Path stays")
check.eq(l.ListCount, before, "the list stays")
l.Pattern = "f3276?.dat"
check.eq(l.ListCount, 0, "the small folder has no such files")
f:close()
